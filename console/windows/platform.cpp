// What programs ask of the system besides the console: raw reads of
// standard input and the memory they can still take.
#include <io.h>

#include <algorithm>

#include "console_host.hpp"
#include "device.hpp"

namespace console {

std::ptrdiff_t readStandardInput(char* buffer, std::size_t size)
{
    const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    return _read(0, buffer, chunk);
}

// The physical memory free, or less where the process's address space
// leaves less.
std::uint64_t memoryAvailableBytes()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return ::GlobalMemoryStatusEx(&status) ? std::min(status.ullAvailPhys, status.ullAvailVirtual) : 0;
}

}  // namespace console
