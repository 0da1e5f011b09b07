// The POSIX terminal backend's parts, one file each:
//   restore.cpp        the terminal's original state, kept in one place and
//                      given back at every end (exit, signals)
//   keyboard.cpp       one key press from the controlling terminal
//   screen.cpp         escape sequences: clear, colours, title, attributes
//   text_streams.cpp   standard output and input on a terminal, shown and
//                      read the way the Windows console would
//   backend.cpp        the backend's front, sleeping, start-up
#pragma once

#include <string_view>

#include <termios.h>

namespace console::posix {

// --- restore.cpp ---------------------------------------------------------
// Raw key mode on the keyboard `fd`: no line editing, no echo, Enter as CR.
// Every enable is followed by a disable; signals and exit disable it too.
bool enableRawMode(int fd);
void disableRawMode();
// Escape sequences that give back what the program changed on the screen.
enum class Changed { Attributes, DefaultColors, Title };
void noteChanged(Changed what);
// Installs the exit and signal handlers; idempotent.
void installRestoreHandlers();

// --- screen.cpp ----------------------------------------------------------
// Whether standard output is a terminal that takes escape sequences, and
// whether colours are wanted there (NO_COLOR unset).
bool escapesAllowed();
bool colorsAllowed();
void writeToTerminal(std::string_view bytes);
void clearScreen();
void setWindowColors(int background, int foreground);
void setTitle(std::string_view cp1251Title);
void setTextAttribute(unsigned attribute);

// --- text_streams.cpp ----------------------------------------------------
// Whether the locale's character set is UTF-8.
bool utf8Locale();
// The code page in which bytes 128..255 are shown: 866 until changed.
void setCodePage(unsigned codePage);
// Routes std::cout/stdout and std::cin/stdin through the code page when
// they are terminals; leaves redirected streams untouched.
void installTextStreams();
// The text of one Windows-1251 or 866 byte string as the terminal shows it.
void appendShown(std::string& out, unsigned char byte);

// --- keyboard.cpp --------------------------------------------------------
int readKey();

}  // namespace console::posix
