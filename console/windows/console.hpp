// What the Windows console backend's concerns share. Each concern has a
// file of its own and defines the console::backend:: functions it owns:
//   waits.cpp      key waits from the console input, and delays
//   screen.cpp     cls, colours, title and text attributes on the screen
//                  buffer, each change noted with restore.cpp
//   text.cpp       the output code page
//   restore.cpp    the window as the program found it, given back at
//                  every end (exit, Ctrl+C, Ctrl+Break, closing)
//   platform.cpp   raw standard input reads, the memory available
// They call down to this file (console.cpp), and it calls the system.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace console::windows {

// Whether a handle is a console (not a file, pipe or nothing).
bool isConsole(HANDLE handle);

// Standard output's console screen buffer, or nullptr when standard output
// is redirected: then nothing but text is written.
HANDLE screen();

// Keeps the console as the program found it, to be given back at every end;
// once, before anything changes it (every StartUp calls it first).
void rememberConsole();

// The window's colours or title are changed from now on: give them back.
enum class WindowChange { Colors, Title };
void noteWindowChange(WindowChange what);

}  // namespace console::windows
