// The terminal's descriptors, its key modes, and the prepared bytes that
// undo and redo the program's screen changes. A signal handler only ever
// reads what is here: tcsetattr, tcgetattr and write are async-signal-safe,
// and the prepared bytes are published with every signal blocked.
#include "device.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../key_codes.hpp"
#include "../line_editing.hpp"
#include "code_page.hpp"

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

// Signals held for the life of the object, the mask as it was put back
// after. All but SIGTTOU and SIGTTIN, which the terminal itself raises
// when a program in the background changes its modes: blocked, the change
// would go through behind the shell's back; delivered, the program stops
// there and makes the change once it is in the foreground again.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigfillset(&held);
        sigdelset(&held, SIGTTOU);
        sigdelset(&held, SIGTTIN);
        ::sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// A test tool defines this to pause between the two steps of leaving a
// key mode (tests/console/console_probe.cpp); no program does.
extern "C" [[gnu::weak]] void bitlab_test_inside_key_mode_give_back();

void insideKeyModeGiveBack()
{
    if (bitlab_test_inside_key_mode_give_back != nullptr) {
        bitlab_test_inside_key_mode_give_back();
    }
}

// --- modes -------------------------------------------------------------------

constinit termios ownModes{};  // the terminal's, as before the key mode
constinit KeyMode activeMode;
constinit volatile sig_atomic_t modeFd = -1;  // the keyboard while a mode is entered
// The editor's mode is held between the waits (holdEditorMode): leaving a
// wait's mode goes back to it, not to the terminal's own.
constinit bool holdingWanted = false;

// False where the terminal refuses the mode.
bool applyActiveMode(int fd)
{
    struct termios changed = ownModes;
    changed.c_lflag &= ~activeMode.localOff;
    changed.c_iflag &= ~activeMode.inputOff;
    if (activeMode.byteAtATime) {
        changed.c_cc[VMIN] = 1;
        changed.c_cc[VTIME] = 0;
    }
    // TCSANOW, not TCSAFLUSH: a key typed before the wait is the key it takes.
    return ::tcsetattr(fd, TCSANOW, &changed) == 0;
}

// --- prepared bytes --------------------------------------------------------

constexpr int kChanges = 4;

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

// The current line, for the prompt after a stop. Written only between
// waits (the end of a typed line is noted once its wait is over), read by
// the handler only during one, so never both at once; its length is what
// a handler may read all the same.
struct ShownLine {
    char bytes[kMostPromptBytes]{};
    volatile sig_atomic_t length = 0;
    bool tooLong = false;
};
constinit ShownLine shownLine;
// What a line read shows of the text typed so far. Written during the
// wait: the length is published after the bytes, so that a handler reads
// either the old text or the new one whole.
struct TypedText {
    char bytes[kMostTypedBytes]{};
    volatile sig_atomic_t length = 0;
};
constinit TypedText typedText;
constinit volatile sig_atomic_t waitingForUser = 0;

void writePrepared(const Prepared& prepared)
{
    // Nothing useful can be done if this fails: the terminal is going away.
    static_cast<void>(writeAll(STDOUT_FILENO, prepared.bytes, static_cast<std::size_t>(prepared.length)));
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

const TerminalEncoding& localeEncoding()
{
    if (terminalEncoding().codeset.empty()) {
        takeEncodingFromLocale();
    }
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

bool inForeground(int fd)
{
    return ::tcgetpgrp(fd) == ::getpgrp();
}

bool writeToTerminal(std::string_view bytes)
{
    return writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
}

bool terminalTakesEscapes()
{
    static const bool takes = [] {
        const char* term = std::getenv("TERM");
        return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
    }();
    return takes;
}

bool terminalRewrapsRows()
{
    for (const char* name : LineEditor::kRewrappingTerminals) {
        if (std::getenv(name) != nullptr) {
            return true;
        }
    }
    return false;
}

char windows1251Byte(char32_t character)
{
    const int byte = cp1251FromUnicode(character);
    return byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte));
}

// --- presses on the keyboard -------------------------------------------------

namespace {

constexpr int kRestOfPressMilliseconds = 30;

// The next byte of the same press if it comes soon, else -1.
int readFollowingByte(int fd)
{
    struct pollfd ready = {fd, POLLIN, 0};
    for (;;) {
        const int result = ::poll(&ready, 1, kRestOfPressMilliseconds);
        if (result > 0) {
            return readByte(fd);
        }
        if (result < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

std::size_t readRestOfEscapeSequence(int fd, unsigned char* bytes)
{
    std::size_t count = 1;
    while (count < kMostPressBytes && !keys::pressComplete(bytes, count)) {
        const int next = readFollowingByte(fd);
        if (next < 0) {
            break;
        }
        bytes[count++] = static_cast<unsigned char>(next);
    }
    return count;
}

std::size_t readRestOfCharacter(int fd, unsigned char* bytes, std::string& utf8)
{
    std::size_t count = 1;
    while (typedAsUtf8(encoding(), reinterpret_cast<const char*>(bytes), count, utf8) < count) {
        utf8.clear();
        const int next = count < kMostPressBytes ? readFollowingByte(fd) : -1;
        if (next < 0) {
            return count;  // a character cut short
        }
        bytes[count++] = static_cast<unsigned char>(next);
    }
    return count;
}

}  // namespace

// --- the terminal's size -----------------------------------------------------

namespace {
volatile sig_atomic_t resized = 0;
}  // namespace

void noteResized()
{
    resized = 1;
}

bool takeResized()
{
    const bool was = resized != 0;
    resized = 0;
    return was;
}

// SIGWINCH is held from the look at the flag until pselect waits, which
// lets it in: a resize between the two would otherwise be seen only after
// the next key.
int readByteOrResize(int fd)
{
    sigset_t resizes;
    sigemptyset(&resizes);
    sigaddset(&resizes, SIGWINCH);
    for (;;) {
        sigset_t outside;
        ::sigprocmask(SIG_BLOCK, &resizes, &outside);
        if (resized != 0) {
            ::sigprocmask(SIG_SETMASK, &outside, nullptr);
            return kResized;
        }
        sigset_t during = outside;
        sigdelset(&during, SIGWINCH);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        const int ready = ::pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &during);
        const int waitErrno = errno;
        ::sigprocmask(SIG_SETMASK, &outside, nullptr);
        if (ready < 0) {
            if (waitErrno != EINTR) {
                return -1;
            }
            continue;  // the flag is looked at again
        }
        unsigned char byte = 0;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got == 1) {
            return byte;
        }
        if (got == 0 || errno != EINTR) {
            return -1;
        }
    }
}

// --- presses on the keyboard -------------------------------------------------

int readByte(int fd)
{
    unsigned char byte = 0;
    return readRetryingInterrupts(fd, &byte, 1) == 1 ? byte : -1;
}

std::size_t readRestOfPress(int fd, unsigned char (&bytes)[kMostPressBytes], std::string& utf8)
{
    utf8.clear();
    return bytes[0] == keys::kEscape ? readRestOfEscapeSequence(fd, bytes) : readRestOfCharacter(fd, bytes, utf8);
}

// --- the keyboard's modes ------------------------------------------------------

// A mode is entered and left with signals held (SignalsHeld): a handler that
// gives the terminal back (Ctrl+C, Ctrl+Z) sees either the terminal's own
// modes with no descriptor, or the key mode with its descriptor, never one
// without the other. (Clearing the descriptor before the modes were put
// back would leave a terminal without echo to a signal in between.)
bool enterKeyMode(int fd, const KeyMode& mode)
{
    const SignalsHeld held;
    if (modeFd >= 0) {
        // The editor's mode is held: the wait's mode replaces it, on the
        // keyboard that holds it (the same terminal as standard input).
        activeMode = mode;
        if (applyActiveMode(modeFd)) {
            return true;
        }
        activeMode = kEditorMode;
        static_cast<void>(applyActiveMode(modeFd));
        return false;
    }
    if (::tcgetattr(fd, &ownModes) != 0) {
        return false;
    }
    activeMode = mode;
    // A terminal that refuses the mode is taken for no keyboard: a key wait
    // with echo and line editing on would wait for Enter and show the key.
    if (!applyActiveMode(fd)) {
        return false;
    }
    modeFd = fd;
    return true;
}

void leaveKeyMode()
{
    const SignalsHeld held;
    const int fd = modeFd;
    if (fd < 0) {
        return;
    }
    if (holdingWanted) {
        activeMode = kEditorMode;
        // Refused, the wait's mode stays: the next wait's replaces it.
        static_cast<void>(applyActiveMode(fd));
        insideKeyModeGiveBack();
        return;
    }
    // A terminal that refuses its own modes back leaves nothing to do.
    static_cast<void>(::tcsetattr(fd, TCSANOW, &ownModes));
    insideKeyModeGiveBack();
    modeFd = -1;
}

bool holdEditorMode(int fd)
{
    if (!enterKeyMode(fd, kEditorMode)) {
        return false;
    }
    holdingWanted = true;
    return true;
}

void lendKeyboard()
{
    const SignalsHeld held;
    const int fd = modeFd;
    if (fd >= 0) {
        static_cast<void>(::tcsetattr(fd, TCSANOW, &ownModes));
        modeFd = -1;
    }
}

bool ownModesEcho()
{
    return (ownModes.c_lflag & ECHO) != 0;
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
    const ChangeBytes& paste = changeBytes(ScreenChange::Paste);
    // Set again in the order the screen takes them; undone with the text
    // attributes first, the title last.
    const std::string redoText = colors.redo + attributes.redo + title.redo + paste.redo;
    const std::string undoText = attributes.undo + colors.undo + title.undo + paste.undo;

    const SignalsHeld held;
    publish(redoBytes, redoText);
    publish(undoBytes, undoText);
    return true;
}

// --- the prompt, shown again after a stop ----------------------------------------

void noteShownText(std::string_view shown)
{
    const auto lineEnd = shown.rfind('\n');
    if (lineEnd != std::string_view::npos) {
        shown.remove_prefix(lineEnd + 1);
        shownLine.length = 0;
        shownLine.tooLong = false;
    }
    const auto length = static_cast<std::size_t>(shownLine.length);
    if (shownLine.tooLong || shown.size() > sizeof shownLine.bytes - length) {
        shownLine.tooLong = true;
        shownLine.length = 0;
        return;
    }
    std::memcpy(shownLine.bytes + length, shown.data(), shown.size());
    shownLine.length = static_cast<sig_atomic_t>(length + shown.size());
}

bool shownLineSoFar(std::string& bytes)
{
    bytes.assign(shownLine.bytes, static_cast<std::size_t>(shownLine.length));
    return !shownLine.tooLong;
}

void noteTypedText(std::string_view shown)
{
    const std::size_t kept = std::min(shown.size(), sizeof typedText.bytes);
    typedText.length = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(typedText.bytes, shown.data(), kept);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    typedText.length = static_cast<sig_atomic_t>(kept);
}

void setWaitingForUser(bool waiting)
{
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the line noted before the wait begins
    waitingForUser = waiting ? 1 : 0;
}

// --- giving back and taking again --------------------------------------------------

void giveBackTerminal()
{
    if (givenBackForGood != 0) {
        return;
    }
    const int fd = modeFd;
    if (fd >= 0) {
        // A terminal that refuses its own modes back leaves nothing to do.
        static_cast<void>(::tcsetattr(fd, TCSANOW, &ownModes));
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
        // Refused after fg, the wait goes on in the terminal's own modes:
        // there is nothing else to fall back to in the middle of a wait.
        static_cast<void>(applyActiveMode(fd));
    }
    writePrepared(redoBytes);
    // As a shell does after fg: the prompt again, for the wait goes on. Not
    // from the background, where it would land amid the shell's own.
    if (waitingForUser != 0 && ::tcgetpgrp(STDOUT_FILENO) == ::getpgrp()) {
        // In a signal handler, mid-wait: a terminal that takes no more
        // fails the wait's own next write, which ends the program.
        static_cast<void>(writeAll(STDOUT_FILENO, shownLine.bytes, static_cast<std::size_t>(shownLine.length)));
        static_cast<void>(writeAll(STDOUT_FILENO, typedText.bytes, static_cast<std::size_t>(typedText.length)));
    }
}

// Signals held here too: a stop between the give-back and the mark would
// set the program's colours and title again after its end.
void giveBackTerminalForGood()
{
    const SignalsHeld held;
    giveBackTerminal();
    modeFd = -1;
    givenBackForGood = 1;
    // What was typed while the program ran and that it never read (keys
    // pressed during a delay, the rest of a paste) goes with it, not to the
    // shell after it, which would run it as a command.
    dropKeyboardInput();
}

void dropKeyboardInput()
{
    const int fd = keyboard();
    if (fd >= 0 && inForeground(fd)) {
        // A terminal that keeps its input leaves nothing else to do.
        static_cast<void>(::tcflush(fd, TCIFLUSH));
    }
}

void endNow(int status)
{
    giveBackTerminal();
    ::_exit(status);
}

}  // namespace console::posix
