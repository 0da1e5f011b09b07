// The POSIX terminal backend: each console operation's effect on a terminal.
#include <time.h>

#include <cerrno>
#include <iostream>

#include "../host_backend.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// Before main: the text streams are set up before any output, and the
// terminal is given back at every end.
struct StartUp {
    StartUp()
    {
        posix::installTextStreams();
        posix::installRestoreHandlers();
    }
};
const StartUp startUp;

}  // namespace

namespace backend {

int readKey()
{
    return posix::readKey();
}

void sleepMilliseconds(unsigned long milliseconds)
{
    struct timespec remaining;
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void clearScreen()
{
    posix::clearScreen();
}

void setWindowColors(int background, int foreground)
{
    posix::setWindowColors(background, foreground);
}

void setTitle(std::string_view title)
{
    posix::setTitle(title);
}

void setCodePage(unsigned codePage)
{
    posix::setCodePage(codePage);
}

void setTextAttribute(unsigned attribute)
{
    posix::setTextAttribute(attribute);
}

}  // namespace backend
}  // namespace console
