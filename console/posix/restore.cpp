// The terminal's original state, and the one path that gives it back.
//
// The key mode's termios is saved right before raw mode and put back right
// after the key; if the program ends meanwhile (Ctrl+C, a kill), the signal
// handler puts it back, then re-raises the signal with its default action so
// that the exit status tells what happened. The screen changes (attributes,
// default colours, title) are undone by a sequence prepared in advance, so
// that the handler only has to write it: tcsetattr and write are both
// async-signal-safe.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "terminal.hpp"

namespace console::posix {
namespace {

struct termios savedTermios;
volatile sig_atomic_t rawFd = -1;  // the keyboard while in raw mode, else -1

bool attributesChanged = false;
bool colorsChanged = false;
bool titlePushed = false;

// Prepared restore sequence, read by the signal handler.
char restoreSequence[64];
volatile sig_atomic_t restoreLength = 0;

void prepareRestoreSequence()
{
    char text[sizeof restoreSequence] = "";
    if (attributesChanged) {
        std::strcat(text, "\x1b[0m");
    }
    if (colorsChanged) {
        std::strcat(text, "\x1b]110\x1b\\\x1b]111\x1b\\");
    }
    if (titlePushed) {
        std::strcat(text, "\x1b[23;0t");
    }
    restoreLength = 0;
    std::memcpy(restoreSequence, text, sizeof text);
    restoreLength = static_cast<sig_atomic_t>(std::strlen(text));
}

void giveBackTerminal()
{
    const int fd = rawFd;
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &savedTermios);
        rawFd = -1;
    }
    if (restoreLength > 0) {
        // Nothing useful can be done if this fails: the program is ending.
        [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, restoreSequence, static_cast<std::size_t>(restoreLength));
        restoreLength = 0;
    }
}

void restoreAtExit()
{
    std::cout.flush();
    std::fflush(nullptr);
    giveBackTerminal();
}

void restoreOnSignal(int signalNumber)
{
    giveBackTerminal();
    // The handler was installed with SA_RESETHAND | SA_NODEFER: the signal
    // now takes its default action at once.
    ::raise(signalNumber);
}

}  // namespace

bool enableRawMode(int fd)
{
    struct termios raw;
    if (::tcgetattr(fd, &savedTermios) != 0) {
        return false;
    }
    raw = savedTermios;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawFd = fd;
    // TCSANOW, not TCSAFLUSH: a key typed before the wait is the key it takes.
    if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
        rawFd = -1;
        return false;
    }
    return true;
}

void disableRawMode()
{
    const int fd = rawFd;
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &savedTermios);
        rawFd = -1;
    }
}

void noteChanged(Changed what)
{
    switch (what) {
    case Changed::Attributes:
        attributesChanged = true;
        break;
    case Changed::DefaultColors:
        colorsChanged = true;
        attributesChanged = true;
        break;
    case Changed::Title:
        titlePushed = true;
        break;
    }
    prepareRestoreSequence();
}

void installRestoreHandlers()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    std::atexit(restoreAtExit);
    // SIGPIPE too, even when the caller ignores it: output that nobody reads
    // any more ends the program quietly at once, instead of leaving it to
    // wait for a key in front of a closed pipe.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        struct sigaction previous;
        if (signalNumber != SIGPIPE && ::sigaction(signalNumber, nullptr, &previous) == 0 &&
            previous.sa_handler == SIG_IGN) {
            continue;  // keep a signal ignored that the caller ignores (nohup)
        }
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = restoreOnSignal;
        action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
        sigemptyset(&action.sa_mask);
        ::sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace console::posix
