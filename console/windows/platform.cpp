#include "../platform.hpp"

#include <io.h>

#include "console_state.hpp"

namespace console {

std::ptrdiff_t readStandardInput(char* buffer, std::size_t size)
{
    const unsigned chunk = size > 0x40000000u ? 0x40000000u : static_cast<unsigned>(size);
    return _read(0, buffer, chunk);
}

std::uint64_t freeMemoryBytes()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

}  // namespace console
