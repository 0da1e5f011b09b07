// The terminal's own modes, the prepared undo and redo bytes, and the
// handlers that use them.
//
//   exit, fatal signal   leave the key mode, write the undo bytes; a signal
//                        is then raised again with its default action, so
//                        that the exit status tells what happened
//   stop (Ctrl+Z)        the same, then the process stops
//   continue (fg)        the terminal's modes are taken afresh, the key mode
//                        entered again if a wait was on, the redo bytes
//                        written
//
// tcgetattr, tcsetattr, write, sigaction, sigprocmask and raise are all
// async-signal-safe; the handlers touch nothing else.
#include "restore.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "terminal.hpp"

namespace console::posix {
namespace {

// --- modes -------------------------------------------------------------------

struct termios ownModes;  // the terminal's, as before the key mode
KeyMode activeMode;
volatile sig_atomic_t modeFd = -1;  // the keyboard while a mode is entered

void applyActiveMode(int fd)
{
    struct termios changed = ownModes;
    changed.c_lflag &= ~activeMode.localOff;
    changed.c_iflag &= ~activeMode.inputOff;
    if (activeMode.byteAtATime) {
        changed.c_cc[VMIN] = 1;
        changed.c_cc[VTIME] = 0;
    }
    // TCSANOW, not TCSAFLUSH: a key typed before the wait is the key it takes.
    ::tcsetattr(fd, TCSANOW, &changed);
}

// --- prepared bytes --------------------------------------------------------

constexpr int kChanges = 3;
std::string redoParts[kChanges];
std::string undoParts[kChanges];

struct Prepared {
    char bytes[1024];
    volatile sig_atomic_t length = 0;
};
Prepared redoBytes;
Prepared undoBytes;

void publish(Prepared& prepared, const std::string& text)
{
    const std::size_t size = std::min(text.size(), sizeof prepared.bytes);
    std::memcpy(prepared.bytes, text.data(), size);
    prepared.length = static_cast<sig_atomic_t>(size);
}

void writePrepared(const Prepared& prepared)
{
    // Nothing useful can be done if this fails: the terminal is going away.
    writeAll(STDOUT_FILENO, prepared.bytes, static_cast<std::size_t>(prepared.length));
}

// --- the paths -------------------------------------------------------------

void giveBackTerminal()
{
    const int fd = modeFd;
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &ownModes);
    }
    writePrepared(undoBytes);
}

void takeTerminalAgain()
{
    const int fd = modeFd;
    if (fd >= 0 && ::tcgetattr(fd, &ownModes) == 0) {
        applyActiveMode(fd);
    }
    writePrepared(redoBytes);
}

void restoreAtExit()
{
    std::cout.flush();
    std::fflush(nullptr);
    giveBackTerminal();
    modeFd = -1;
    undoBytes.length = 0;
}

void onFatalSignal(int signalNumber)
{
    giveBackTerminal();
    // Installed with SA_RESETHAND | SA_NODEFER: the default action, at once.
    ::raise(signalNumber);
}

void onStopSignal(int signalNumber)
{
    const int savedErrno = errno;
    giveBackTerminal();

    struct sigaction ours;
    struct sigaction byDefault;
    std::memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(signalNumber, &byDefault, &ours);
    ::raise(signalNumber);  // pending: the handler blocks it
    sigset_t stopOnly;
    sigset_t before;
    sigemptyset(&stopOnly);
    sigaddset(&stopOnly, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &stopOnly, &before);  // the process stops here
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(signalNumber, &ours, nullptr);

    takeTerminalAgain();
    errno = savedErrno;
}

bool callerIgnores(int signalNumber)
{
    struct sigaction previous;
    return ::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN;
}

bool callerHandles(int signalNumber)
{
    struct sigaction previous;
    return ::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler != SIG_DFL;
}

void install(int signalNumber, void (*handler)(int), int flags, const sigset_t& mask)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = mask;
    ::sigaction(signalNumber, &action, nullptr);
}

void installRestoreHandlers()
{
    std::atexit(restoreAtExit);

    sigset_t none;
    sigemptyset(&none);
    // The signals that end a program. A caller's SIG_IGN is kept (nohup),
    // except for SIGPIPE: output that nobody reads any more ends the
    // program quietly at once, instead of leaving it to wait for a key in
    // front of a closed pipe.
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        if (signalNumber == SIGPIPE || !callerIgnores(signalNumber)) {
            install(signalNumber, onFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER), none);
        }
    }
    // A defect too gives the terminal back; a handler already there (a
    // sanitizer's) is left to report it.
    for (const int signalNumber : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
        if (!callerHandles(signalNumber)) {
            install(signalNumber, onFatalSignal, static_cast<int>(SA_RESETHAND | SA_NODEFER), none);
        }
    }
    // Stops: the handler runs with every stop signal blocked, so that the
    // terminal may be given back even from the background.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signalNumber : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        sigaddset(&stops, signalNumber);
    }
    for (const int signalNumber : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        if (!callerIgnores(signalNumber)) {
            install(signalNumber, onStopSignal, SA_RESTART, stops);
        }
    }
}

// Before main: the terminal is given back at every end.
struct StartUp {
    StartUp() { installRestoreHandlers(); }
};
const StartUp startUp;

}  // namespace

bool enterKeyMode(int fd, const KeyMode& mode)
{
    if (::tcgetattr(fd, &ownModes) != 0) {
        return false;
    }
    activeMode = mode;
    modeFd = fd;
    applyActiveMode(fd);
    return true;
}

void leaveKeyMode()
{
    const int fd = modeFd;
    if (fd >= 0) {
        modeFd = -1;
        ::tcsetattr(fd, TCSANOW, &ownModes);
    }
}

void noteScreenChange(ScreenChange what, std::string_view redo, std::string_view undo)
{
    const auto slot = static_cast<int>(what);
    redoParts[slot] = redo;
    undoParts[slot] = undo;
    // Set again in the order the screen takes them; undone with the text
    // attributes first, the title last.
    const std::string redoText = redoParts[0] + redoParts[1] + redoParts[2];
    const std::string undoText = undoParts[1] + undoParts[0] + undoParts[2];

    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    publish(redoBytes, redoText);
    publish(undoBytes, undoText);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void endNow(int status)
{
    giveBackTerminal();
    ::_exit(status);
}

}  // namespace console::posix
