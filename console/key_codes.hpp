// One key press as a terminal sends it, its letters in UTF-8, and the code
// that the Windows console's _getch gives for it. Shared by the backends
// whose keyboard is a terminal (POSIX, and the web page's xterm.js), which
// differ only in how the bytes of one press reach them: the POSIX reader
// takes them one by one with a short timeout (and a letter from its
// terminal's character set into UTF-8 first), the page hands over a whole
// press.
#pragma once

#include <cstddef>
#include <string_view>

namespace console::keys {

inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kExtendedKey = 224;      // what the console gives first for arrows and the like
inline constexpr int kFunctionKey = 0;        // what it gives first for F1 to F10 and Alt with a key
inline constexpr int kUnrepresentable = '?';  // a letter that Windows-1251 lacks

// The marks a terminal puts around a pasted text (bracketed paste), which
// a line read asks the terminal for.
inline constexpr std::string_view kPasteBegins = "\x1b[200~";
inline constexpr std::string_view kPasteEnds = "\x1b[201~";

// Whether an escape sequence is one of those marks: never a key, for a key
// wait either (a paste whose lines went to line reads before it).
constexpr bool isPasteMark(std::string_view sequence)
{
    return sequence == kPasteBegins || sequence == kPasteEnds;
}

// Whether `bytes` hold a whole press: false after a lone ESC, inside an
// escape sequence (ESC, then '[' or 'O' and parameters up to a final byte
// 0x40..0x7E) and inside a UTF-8 character. A reader that stops waiting
// for more (a timeout) still has one press.
bool pressComplete(const unsigned char* bytes, std::size_t count);

// The console's code of one press: 27 for a lone ESC, 0 for F1 to F10 and
// Alt with a key, 224 for another escape sequence (the arrows, Home, End,
// Insert, Delete, Page Up, Page Down, F11, F12), 13 for Enter (CR, or LF
// as a terminal with ICRNL sends it), 8 for Backspace (DEL), the
// Windows-1251 byte of a letter, '?' for a letter that Windows-1251 lacks
// (or a broken one), and the byte itself for the rest.
int consoleCode(const unsigned char* bytes, std::size_t count);

}  // namespace console::keys
