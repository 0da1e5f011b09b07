// The harness's one clock: seconds that only go forward, for deadlines.
#pragma once

#include <chrono>

namespace bitlab::test {

inline double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bitlab::test
