// What the Windows console backend's files share: the console's handles,
// and the console as the program found it, kept in one place so that every
// end (exit, a failed output, Ctrl+C, Ctrl+Break, closing the window) gives
// back the same things. The backend's files and what each owns are listed
// in ../host_backend.hpp; the other files call down to this one, and it
// calls the system.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace console::windows {

// --- the console ------------------------------------------------------------

// Whether a handle is a console (not a file, pipe or nothing).
bool isConsole(HANDLE handle);

// Standard output's console screen buffer, or nullptr when standard output
// is redirected: then nothing but text is written.
HANDLE screen();

// The console input (CONIN$), never standard input; nullptr without one.
HANDLE keyboard();

// --- the console as it was found ----------------------------------------------

// Keeps the code pages, colours and title as they are now.
void keepConsoleAsFound();

// The window's colours or title are changed from now on: give them back.
enum class WindowChange { Colors, Title };
void noteWindowChange(WindowChange what);

// Puts back what was kept and changed, through the console alone: no
// stream is touched, so that any thread may call it (a control event runs
// on a thread of its own).
void giveBackConsole();

// --- the steps of start-up that other files own (restore.cpp runs them) ----------
// text.cpp: typed text as Windows-1251, std::cout through the console's
// wide-character interface.
void startText();

}  // namespace console::windows
