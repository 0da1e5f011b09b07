// The terminal's own state, kept in one place, and the one path that gives
// it back at every end (exit, a fatal signal, a failed output) and around a
// stop (Ctrl+Z and fg). The changes themselves are made by the files that
// own them, which hand their undo (and redo) bytes here in advance, so that
// a signal handler only has to write them.
#pragma once

#include <termios.h>

#include <string_view>

namespace console::posix {

// --- the keyboard's modes -----------------------------------------------
// A mode as what it takes away from the terminal's own modes, so that it
// can be applied again to modes that the shell changed while the program
// was stopped.
struct KeyMode {
    tcflag_t localOff = 0;     // c_lflag bits cleared
    tcflag_t inputOff = 0;     // c_iflag bits cleared
    bool byteAtATime = false;  // VMIN 1, VTIME 0
};

// Enters `mode` on the keyboard `fd`, keeping the terminal's own modes to
// give back. False when the keyboard has no modes to change.
bool enterKeyMode(int fd, const KeyMode& mode);
// Gives the terminal's own modes back; nothing when no mode is entered.
void leaveKeyMode();

// --- screen changes --------------------------------------------------------
enum class ScreenChange { Colors, Attributes, Title };
// What to write to set a change again after a stop, and what undoes it.
void noteScreenChange(ScreenChange what, std::string_view redo, std::string_view undo);

// --- ends ------------------------------------------------------------------
// The exit, fatal-signal and stop handlers are installed before main.
// Gives the terminal back and ends the process at once, without flushing.
[[noreturn]] void endNow(int status);

}  // namespace console::posix
