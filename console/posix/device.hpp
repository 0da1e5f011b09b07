// What the POSIX backend's files share: the terminal, and the record of
// what the program changed on it, kept in one place so that every end
// (exit, a fatal signal, a failed output) and every stop (Ctrl+Z and fg)
// gives back and takes again the same things: descriptors, key modes (the
// terminal's termios modes), the current line for the prompt after a stop,
// and the prepared bytes that undo and redo screen changes. The backend's
// files and what each owns are listed in ../host_backend.hpp; the other
// files call down to this one, and it calls the system.
//
// The rule for system calls, in every file of the backend: every read and
// write retries on EINTR, and a write that fails is never reported as
// written. Nothing the backend opens lands on descriptors 0, 1 or 2.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "../terminal_encoding.hpp"
#include "../unix_io.hpp"

namespace console::posix {

// --- the terminal ------------------------------------------------------------

// The terminal's character set, from the locale: taken once at start-up.
void takeEncodingFromLocale();
const TerminalEncoding& encoding();
// The same, taken from the locale now if the start-up has not yet (an
// option's answer comes before it or after).
const TerminalEncoding& localeEncoding();

// Whether standard output is a terminal.
bool outputIsTerminal();

// The keyboard: the controlling terminal, opened once on a descriptor of 3
// or higher; -1 when the process has none.
int keyboard();

// Whether this process owns the terminal `fd` now: a program sent to the
// background keeps its delays, never stops over a change of modes and
// leaves the terminal's input alone.
bool inForeground(int fd);

// Bytes for the terminal of standard output.
bool writeToTerminal(std::string_view bytes);

// Whether the terminal takes escape sequences: TERM set and not "dumb".
bool terminalTakesEscapes();
// Whether the terminal wraps its rows anew when its width changes, as its
// environment names it (LineEditor::kRewrappingTerminals); false where it
// does not say (xterm, GNU screen, the Linux console keep their rows).
bool terminalRewrapsRows();

// A typed character as the Windows-1251 byte a program reads; '?' where
// the code page lacks it.
char windows1251Byte(char32_t character);

// --- the terminal's size -----------------------------------------------------
// SIGWINCH (restore.cpp) notes that the terminal's size changed;
// async-signal-safe.
void noteResized();
// Whether it changed since the last call.
bool takeResized();
// One byte from `fd`, as readByte; kResized instead when the terminal
// was resized since the last takeResized() or is resized during the wait.
inline constexpr int kResized = -2;
int readByteOrResize(int fd);

// --- presses on the keyboard -------------------------------------------------
inline constexpr std::size_t kMostPressBytes = 32;

// One byte from `fd`; -1 at the end or on an error.
int readByte(int fd);
// One press from `fd`, its first byte `first` already read: the rest of an
// escape sequence, or the rest of a character in the terminal's character
// set, each following byte waited for a short while only, so that a lone
// ESC never blocks. The count of bytes in `bytes`; a character's UTF-8 in
// `utf8`, left empty for an escape sequence or a character cut short.
std::size_t readRestOfPress(int fd, unsigned char (&bytes)[kMostPressBytes], std::string& utf8);

// --- the keyboard's modes ------------------------------------------------------
// A mode as what it takes away from the terminal's own modes, so that it
// can be applied again to modes that the shell changed while the program
// was stopped.
struct KeyMode {
    tcflag_t localOff = 0;     // c_lflag bits cleared
    tcflag_t inputOff = 0;     // c_iflag bits cleared
    bool byteAtATime = false;  // VMIN 1, VTIME 0
};

// The line editor's: no echo and no line editing, Enter left as LF, every
// byte as it comes. A line read's and a delay's, and held between the
// waits where standard input is the terminal, so that whatever is typed
// while the program runs waits, as typed, for the read or key wait that
// takes it (restore.cpp).
inline constexpr KeyMode kEditorMode = {ICANON | ECHO, 0, true};

// Enters `mode` on the keyboard `fd`, keeping the terminal's own modes to
// give back. False when the keyboard has no modes to change.
bool enterKeyMode(int fd, const KeyMode& mode);
// Leaves the entered mode: for the editor's mode where it is held, else
// for the terminal's own modes; nothing when no mode is entered.
void leaveKeyMode();
// Enters the editor's mode on `fd` and holds it from now on; false where
// the terminal refuses it.
bool holdEditorMode(int fd);
// The terminal's own modes back for a program this one starts: the held
// mode is taken again when the next wait ends.
void lendKeyboard();
// Whether the terminal's own modes, as the entered mode keeps them, echo.
bool ownModesEcho();

// --- screen changes --------------------------------------------------------------
// Paste: the terminal marking pasted text, while a line is read.
enum class ScreenChange { Colors, Attributes, Title, Paste };
// What to write to set a change again after a stop, and what undoes it.
// False, with nothing changed, when the bytes do not fit the room kept for
// them (then the change must not be made either).
bool noteScreenChange(ScreenChange what, std::string_view redo, std::string_view undo);
// The most bytes a change's redo may take.
inline constexpr std::size_t kMostChangeBytes = 2048;

// --- the prompt, shown again after a stop ----------------------------------------
// The bytes written to the terminal since the last line end: the prompt a
// wait shows. (text.cpp notes every write; a line of more than
// kMostPromptBytes is not kept.)
void noteShownText(std::string_view shown);
inline constexpr std::size_t kMostPromptBytes = 1024;
// The bytes shown since the last line end; false when they were too many
// to keep.
bool shownLineSoFar(std::string& bytes);
// What a line read shows of the text typed so far, shown again after the
// prompt after a stop; at most kMostTypedBytes of it.
void noteTypedText(std::string_view shown);
inline constexpr std::size_t kMostTypedBytes = 4096;
// While the program waits for the user (a key wait, a line typed at the
// terminal), a stop and fg show its prompt again.
void setWaitingForUser(bool waiting);

// --- giving back and taking again (async-signal-safe) ------------------------------
// The terminal's own modes and the undo bytes.
void giveBackTerminal();
// After a stop: the terminal's modes taken afresh, the key mode entered
// again if a wait was on, the redo bytes written, and the prompt written
// again if the program waits for the user and has the terminal.
void takeTerminalAgain();
// The same as giveBackTerminal, once: later calls do nothing (the end of
// the process, after which a signal must not write the undo bytes again).
void giveBackTerminalForGood();
// What was typed at the keyboard and not yet read is dropped, where the
// program has the terminal.
void dropKeyboardInput();
// Gives the terminal back and ends the process at once, without flushing.
[[noreturn]] void endNow(int status);

// --- the steps of start-up that other files own (restore.cpp runs them) ----------
// text.cpp: standard output and input through the console's code page.
void startText();

}  // namespace console::posix
