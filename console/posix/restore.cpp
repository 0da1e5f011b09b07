// The backend's life on a POSIX terminal: start-up, give-back, and the
// signal handlers that give the terminal back at every other end.
//
//   start-up      1. the terminal's character set, from the locale
//                    (device.cpp)
//                 2. standard output and input through the console's code
//                    page, in that character set (text.cpp)
//                 3. the signal handlers below
//                 4. where standard input is the terminal, its line
//                    editor's mode held while the program runs (no echo,
//                    no line editing: what is typed waits as typed for
//                    the read or the key wait that takes it; device.cpp)
//   give-back     (the front has flushed the output)
//                 4. (the held mode is left with step 1)
//                 3. (the handlers stay: a signal after the end finds
//                    nothing left to give back)
//                 2. (the text's streams stay, for what the exit still
//                    writes)
//                 1. the key mode or the held mode left and the undo
//                    bytes written, for good (device.cpp); the character
//                    set's converters stay open for whatever the exit
//                    still writes
//
//   fatal signal  leave the key mode, write the undo bytes; the signal is
//                 then raised again with its default action, so that the
//                 exit status tells what happened
//   stop (Ctrl+Z) the same, then the process stops
//   continue (fg) the terminal's modes taken afresh, the key mode entered
//                 again if a wait was on, the redo bytes written, the
//                 prompt written again if the program waits for the user
//   resize        noted, for a line being typed to be shown again
//
// sigaction, sigprocmask and raise are async-signal-safe, and so is all
// that the handlers call in device.cpp.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../host_backend.hpp"
#include "device.hpp"

namespace console {
namespace posix {
namespace {

void onFatalSignal(int signalNumber)
{
    giveBackTerminal();
    // Installed with SA_RESETHAND | SA_NODEFER: the default action, at once.
    static_cast<void>(::raise(signalNumber));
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
    static_cast<void>(::raise(signalNumber));  // pending: the handler blocks it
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

// Where standard input is the terminal of the keyboard (the controlling
// terminal, of which this process is in the foreground): its line
// editor's mode held while the program runs.
void holdTheKeyboard()
{
    const int fd = keyboard();
    if (fd >= 0 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {
        static_cast<void>(holdEditorMode(fd));
    }
}

void onResize(int)
{
    noteResized();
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

void installSignalHandlers()
{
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
    // A resized terminal: a line being typed is shown again in the new
    // width (line_read.cpp), whose wait for a key the signal ends (no
    // SA_RESTART; every other read of the backend retries). Its default
    // action is none.
    install(SIGWINCH, onResize, 0, none);
}

}  // namespace
}  // namespace posix

namespace backend {

void startUp()
{
    posix::takeEncodingFromLocale();
    posix::startText();
    posix::installSignalHandlers();
    posix::holdTheKeyboard();
}

void giveBack()
{
    posix::giveBackTerminalForGood();
}

void endWithoutFlushing(int status)
{
    posix::endNow(status);
}

}  // namespace backend
}  // namespace console
