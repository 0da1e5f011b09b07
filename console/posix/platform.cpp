// What programs ask of the system besides the console: raw reads of
// standard input and the memory they can still take; and the program's
// name, for the line that says why it ended. Shared by the real layer and
// the test builds' layer.
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "../host_backend.hpp"
#include "../unix_io.hpp"
#include "console_host.hpp"

#if !defined(_SC_AVPHYS_PAGES)
#error "The terminal backend needs sysconf(_SC_AVPHYS_PAGES), as glibc has it."
#endif

namespace console {
namespace {

// The address space and the data the process holds now, from
// /proc/self/statm (pages); false when the system does not say.
bool memoryInUse(std::uint64_t& addressSpace, std::uint64_t& data)
{
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (statm == nullptr) {
        return false;
    }
    unsigned long long size = 0;
    unsigned long long resident = 0;
    unsigned long long shared = 0;
    unsigned long long text = 0;
    unsigned long long library = 0;
    unsigned long long dataPages = 0;
    // NOLINTNEXTLINE(cert-err34-c): the kernel's own numbers; a short read fails the count test
    const bool read = std::fscanf(statm, "%llu %llu %llu %llu %llu %llu", &size, &resident, &shared, &text, &library,
                                  &dataPages) == 6;
    // Only read: closing it loses nothing.
    static_cast<void>(std::fclose(statm));
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    addressSpace = size * page;
    data = dataPages * page;
    return read;
}

// What a limit of the process leaves of `inUse`; unlimited when none is set.
std::uint64_t headroom(int resource, std::uint64_t inUse)
{
    struct rlimit limit;
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return UINT64_MAX;
    }
    const auto cap = static_cast<std::uint64_t>(limit.rlim_cur);
    return cap > inUse ? cap - inUse : 0;
}

}  // namespace

namespace {

// A line typed at a terminal, through stdin, which reads it as every other
// read of a terminal does (the layer's line editor, the code page): at
// most `size` bytes, up to and with its line end.
std::ptrdiff_t readTypedLine(char* buffer, std::size_t size)
{
    std::clearerr(stdin);  // each read after an end of input waits for more
    std::size_t count = 0;
    while (count < size) {
        const int c = std::getc(stdin);
        if (c == EOF) {
            if (std::ferror(stdin) != 0 && count == 0) {
                return -1;
            }
            break;
        }
        buffer[count++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    return static_cast<std::ptrdiff_t>(count);
}

}  // namespace

std::ptrdiff_t readStandardInput(char* buffer, std::size_t size)
{
    static const bool typed = ::isatty(STDIN_FILENO) == 1;
    if (typed) {
        return readTypedLine(buffer, size);
    }
#if defined(F_SETPIPE_SZ)
    // From a pipe, a larger pipe buffer lets the writer run ahead while the
    // reader works on what it has (Linux; where it cannot, nothing changes).
    static const bool grown = [] {
        struct stat status;
        if (::fstat(STDIN_FILENO, &status) == 0 && S_ISFIFO(status.st_mode)) {
            ::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
        }
        return true;
    }();
    (void)grown;
#endif
    return readRetryingInterrupts(STDIN_FILENO, buffer, size);
}

namespace backend {

std::string programName()
{
    return program_invocation_short_name;
}

SystemLanguage systemLanguage()
{
    return {};  // the environment alone decides
}

}  // namespace backend

std::uint64_t memoryAvailableBytes()
{
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    std::uint64_t available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    std::uint64_t addressSpace = 0;
    std::uint64_t data = 0;
    if (memoryInUse(addressSpace, data)) {
        available = std::min({available, headroom(RLIMIT_AS, addressSpace), headroom(RLIMIT_DATA, data)});
    }
    return available;
}

}  // namespace console
