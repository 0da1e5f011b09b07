// What a platform gives the console operations. The front (console_host.cpp)
// parses commands, flushes output and writes the host's own texts; exactly one
// backend is linked into a program: the POSIX terminal (posix/) or, in the
// test builds, the recorder (recording/).
#pragma once

#include <string_view>

namespace console::backend {

// Blocks for one key press; -1 at once when there is no keyboard.
int readKey();
void sleepMilliseconds(unsigned long milliseconds);
void clearScreen();
// Console colour numbers 0..15.
void setWindowColors(int background, int foreground);
// The title as Windows-1251 bytes.
void setTitle(std::string_view title);
// 866 or 1251.
void setCodePage(unsigned codePage);
// Low nibble foreground, high nibble background.
void setTextAttribute(unsigned attribute);

}  // namespace console::backend
