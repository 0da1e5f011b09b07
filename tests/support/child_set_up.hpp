// In a child between fork and exec: a step of its set-up that failed (a
// descriptor, a limit, a signal's disposition) ends it at once, status 125
// and a line naming the step, so that no test can pass on a program that
// ran without what the test asked for.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace bitlab::test {

inline constexpr int kExitSetUpFailed = 125;

inline void setUpOrEnd(bool done, const char* step)
{
    if (done) {
        return;
    }
    const std::string line = std::string("the test's child cannot ") + step + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
    ::_exit(kExitSetUpFailed);
}

}  // namespace bitlab::test
