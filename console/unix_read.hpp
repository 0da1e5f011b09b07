// read(2), retried when a signal interrupts it before anything was read:
// the one read loop of the backends on a POSIX system (the terminal, and
// the web build on Emscripten's POSIX layer).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace console {

// The count read, 0 at the end, -1 on an error other than EINTR.
inline ssize_t readRetryingInterrupts(int fd, void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

}  // namespace console
