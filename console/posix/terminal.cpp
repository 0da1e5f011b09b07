/*
 * Answers questions about the locale, standard output and the keyboard, and moves bytes through
 * calls that outlast signals. The three answers are found on first use and kept, so later changes
 * to the environment or descriptors go unnoticed. A read returns what one call gives; a write goes
 * on until all bytes are out or it fails.
 */
#include "terminal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace console::posix {
namespace {

bool nameSaysUtf8(const char* name)
{
    std::string lower;
    for (const char* p = name; *p != '\0'; ++p) {
        lower += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    }
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// A descriptor moved to 3 or higher, close-on-exec, so that it never stands
// in for a closed standard stream.
int aboveStandardStreams(int fd)
{
    if (fd < 0 || fd > 2) {
        return fd;
    }
    // When this fails, the original is still closed and the caller gets -1, as from a failed open.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

}  // namespace

bool utf8Locale()
{
    static const bool utf8 = [] {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            // An empty variable counts as unset; the first non-empty one decides alone, so
            // LC_ALL=C beats LANG=en_US.UTF-8.
            if (value != nullptr && *value != '\0') {
                return nameSaysUtf8(value);
            }
        }
        return false;
    }();
    return utf8;
}

bool outputIsTerminal()
{
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return terminal;
}

int keyboard()
{
    static const int fd = aboveStandardStreams(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    return fd;
}

ssize_t readSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                // A write of 0 sets no errno, and callers report errno.
                errno = EIO;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool writeToTerminal(std::string_view bytes)
{
    return writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

}  // namespace console::posix
