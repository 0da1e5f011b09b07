// Preloaded into a program under test (LD_PRELOAD): a terminal whose modes
// can be read but never changed, as some terminals and emulations refuse
// them. tcsetattr fails with EIO.
#include <termios.h>

#include <cerrno>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): the C library's own declaration
extern "C" int tcsetattr(int /*fd*/, int /*when*/, const struct termios* /*modes*/) noexcept
{
    errno = EIO;
    return -1;
}
