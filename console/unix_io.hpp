// read(2) and write(2) retried when a signal interrupts them: the one read
// loop and the one write loop of the backends on a POSIX system (the
// terminal, the recorder, and the web build on Emscripten's POSIX layer).
// Both are async-signal-safe.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace console {

// The count one call takes: the recorder is built for Windows too, whose C
// runtime counts in unsigned int.
inline auto ioCount(std::size_t size)
{
#if defined(_WIN32)
    return static_cast<unsigned int>(std::min<std::size_t>(size, std::size_t{1} << 30));
#else
    return size;
#endif
}

// The count read, 0 at the end, -1 on an error other than EINTR.
[[nodiscard]] inline ssize_t readRetryingInterrupts(int fd, void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, ioCount(size));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

// The whole of `bytes`, retried on EINTR and on short writes; false (with
// errno set, EIO for a write of nothing) when the descriptor takes no
// more. A write that fails is never reported as written.
[[nodiscard]] inline bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, ioCount(size));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace console
