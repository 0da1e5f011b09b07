// The Windows console backend's parts:
//   backend.cpp    the backend's front, sleeping, code page, attributes, and
//                  the window's colours and title given back at every end
//   keyboard.cpp   one key press from the console input, never from
//                  standard input
//   screen.cpp     cls, color and title on the screen buffer
//   platform.cpp   raw standard input reads, free memory
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string_view>

namespace console::windows {

// Standard output's console screen buffer, or nullptr when standard output
// is redirected: then nothing but text is written.
HANDLE screen();

// The window as the program found it, kept once, given back at the end.
void rememberWindow();
void noteColorsChanged();
void noteTitleChanged();

void clearScreen();
void setWindowColors(int background, int foreground);
void setTitle(std::string_view cp1251Title);

int readKey();

}  // namespace console::windows
