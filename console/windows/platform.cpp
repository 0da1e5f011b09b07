// What programs ask of the system besides the console: raw reads of
// standard input and the memory they can still take; and the program's
// name, for the line that says why it ended.
#include <io.h>

#include <algorithm>
#include <string>

#include "../host_backend.hpp"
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
    return ::GlobalMemoryStatusEx(&status) != FALSE ? std::min(status.ullAvailPhys, status.ullAvailVirtual) : 0;
}

namespace backend {

// The file name the system started, without the folder and ".exe".
std::string programName()
{
    char path[MAX_PATH];
    const ::DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    name = name.substr(name.find_last_of("\\/") + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The language of the user's Windows, where no variable names a locale.
SystemLanguage systemLanguage()
{
    return {PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_BULGARIAN ? "bg" : "en", false};
}

}  // namespace backend

}  // namespace console
