// The terminal's descriptors, its key modes, and the prepared bytes that
// undo and redo the program's screen changes. A signal handler only ever
// reads what is here: tcsetattr, tcgetattr and write are async-signal-safe,
// and the prepared bytes are published with every signal blocked.
#include "device.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

// The state here is constinit, made before any code runs, or made on first
// use: the start-up may use it whatever the order of static initialisers.
namespace console::posix {
namespace {

// Made on first use, never before the start-up asks for it.
TerminalEncoding& terminalEncoding()
{
    static TerminalEncoding encoding;
    return encoding;
}

// A descriptor moved to 3 or higher, close-on-exec, so that it never stands
// in for a closed standard stream.
int aboveStandardStreams(int fd)
{
    if (fd < 0 || fd > 2) {
        return fd;
    }
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

// --- modes -------------------------------------------------------------------

constinit struct termios ownModes{};  // the terminal's, as before the key mode
constinit KeyMode activeMode;
constinit volatile sig_atomic_t modeFd = -1;  // the keyboard while a mode is entered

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

// Each change's redo and undo, as screen.cpp last noted them.
struct ChangeBytes {
    std::string redo;
    std::string undo;
};
ChangeBytes& changeBytes(ScreenChange what)
{
    static ChangeBytes changes[kChanges];  // made on first use
    return changes[static_cast<int>(what)];
}

// Room for every change's redo, or undo, at its largest.
struct Prepared {
    char bytes[kChanges * kMostChangeBytes]{};
    volatile sig_atomic_t length = 0;
};
constinit Prepared redoBytes;
constinit Prepared undoBytes;
constinit volatile sig_atomic_t givenBackForGood = 0;

void publish(Prepared& prepared, const std::string& text)
{
    std::memcpy(prepared.bytes, text.data(), text.size());
    prepared.length = static_cast<sig_atomic_t>(text.size());
}

void writePrepared(const Prepared& prepared)
{
    // Nothing useful can be done if this fails: the terminal is going away.
    writeAll(STDOUT_FILENO, prepared.bytes, static_cast<std::size_t>(prepared.length));
}

}  // namespace

// --- the terminal ------------------------------------------------------------

void takeEncodingFromLocale()
{
    terminalEncoding() = openTerminalEncoding(localeCodeset());
}

const TerminalEncoding& encoding()
{
    return terminalEncoding();
}

bool outputIsTerminal()
{
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return terminal;
}

int keyboard()
{
    static const int fd = aboveStandardStreams(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    return fd;
}

bool writeAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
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

bool writeToTerminal(std::string_view bytes)
{
    return writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

// --- the keyboard's modes ------------------------------------------------------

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

// --- screen changes --------------------------------------------------------------

bool noteScreenChange(ScreenChange what, std::string_view redo, std::string_view undo)
{
    if (redo.size() > kMostChangeBytes || undo.size() > kMostChangeBytes) {
        return false;
    }
    changeBytes(what) = {std::string(redo), std::string(undo)};
    const ChangeBytes& colors = changeBytes(ScreenChange::Colors);
    const ChangeBytes& attributes = changeBytes(ScreenChange::Attributes);
    const ChangeBytes& title = changeBytes(ScreenChange::Title);
    // Set again in the order the screen takes them; undone with the text
    // attributes first, the title last.
    const std::string redoText = colors.redo + attributes.redo + title.redo;
    const std::string undoText = attributes.undo + colors.undo + title.undo;

    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    publish(redoBytes, redoText);
    publish(undoBytes, undoText);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return true;
}

// --- giving back and taking again --------------------------------------------------

void giveBackTerminal()
{
    if (givenBackForGood != 0) {
        return;
    }
    const int fd = modeFd;
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &ownModes);
    }
    writePrepared(undoBytes);
}

void takeTerminalAgain()
{
    if (givenBackForGood != 0) {
        return;
    }
    const int fd = modeFd;
    if (fd >= 0 && ::tcgetattr(fd, &ownModes) == 0) {
        applyActiveMode(fd);
    }
    writePrepared(redoBytes);
}

void giveBackTerminalForGood()
{
    giveBackTerminal();
    modeFd = -1;
    givenBackForGood = 1;
}

void endNow(int status)
{
    giveBackTerminal();
    ::_exit(status);
}

}  // namespace console::posix
