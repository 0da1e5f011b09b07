// Preloaded into a program under test (LD_PRELOAD), so that time() answers
// the second that BITLAB_FIXED_TIME names: a run whose seed a test knows.
#include <cstdlib>
#include <ctime>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the C library's own declaration
extern "C" std::time_t time(std::time_t* result) noexcept
{
    const char* fixed = std::getenv("BITLAB_FIXED_TIME");
    const std::time_t now = fixed != nullptr ? static_cast<std::time_t>(std::strtoll(fixed, nullptr, 10)) : 0;
    if (result != nullptr) {
        *result = now;
    }
    return now;
}
