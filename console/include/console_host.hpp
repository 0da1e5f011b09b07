// The console operations the programs were written against, under their
// Windows names, with the effect each has on a Windows console.
//
// Every operation first flushes std::cout and C stdio, so that all the
// program wrote before it is on the screen before it takes effect.
// The keyboard is the terminal itself, never standard input; without a
// terminal, or where standard output is not shown on it (a file, a pipe),
// a key wait returns -1 at once, and delays are skipped
// (BITLAB_DELAYS=on keeps both). No operation ever starts a
// shell or another process: `system` understands its few commands itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

using BOOL = int;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using HANDLE = void*;

inline constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// Runs one of the console's own commands, case-insensitively:
//   pause        "Press any key to continue . . . ", a key, a line end
//   cls          clears the window, cursor top left
//   color XY     window background X and text Y (hex digits, X != Y)
//   title TEXT   window title (TEXT in Windows-1251)
//   chcp 1251    output code page 1251, "Active code page: 1251"
// Returns 0 on success and 1 for anything else, which does nothing.
int system(const char* command);

// Output code page: 1251 (Windows Cyrillic) or 866 (the console's
// default). Returns FALSE and changes nothing for any other.
BOOL SetConsoleOutputCP(UINT codePage);

// The output code page now: 866 until the program sets 1251.
UINT GetConsoleOutputCP();

// The handle of standard output for STD_OUTPUT_HANDLE, else
// INVALID_HANDLE_VALUE.
HANDLE GetStdHandle(DWORD which);

// Colours text written from now on: low four bits foreground, high four
// background, in the console's colour numbers.
BOOL SetConsoleTextAttribute(HANDLE output, WORD attribute);

void Sleep(DWORD milliseconds);
void _sleep(unsigned long milliseconds);

// One key press, unechoed: its code (Windows-1251 for a Cyrillic letter,
// 13 for Enter, 224 for a key the terminal sends as an escape sequence),
// or -1 when there is no keyboard.
int _getch();

// =========================================================================
// Not console operations, but what a program asks of the system besides
// the console, so that no program holds code for one platform.
// =========================================================================

// The memory the program can still take, in bytes: the physical memory
// free now, or less where a limit of the process (address space, data)
// leaves less; 0 when the system does not say.
std::uint64_t memoryAvailableBytes();

// Raw reads of standard input, for a program that reads it in blocks:
// what standard input has now, at most `size` bytes, waiting only for the
// first; from a terminal, a typed line, as the console's line reads take
// it. The count, 0 at the end of input, -1 on an error.
std::ptrdiff_t readStandardInput(char* buffer, std::size_t size);

// Before this program starts another on the same terminal: what was typed
// and not yet read is dropped (the rest of a paste, keys pressed ahead),
// as this program's end would drop it, and the terminal gets its own
// modes back, for the other program to find them as the user left them.
// The layer takes the terminal again at its next wait.
void lendTerminal();

// The exit status of a program whose standard output cannot be written (a
// full disk, a closed descriptor): EX_IOERR of sysexits.h. The layer ends
// the program with it, and one line on standard error, at the failed
// write (a closed pipe ends it quietly by SIGPIPE instead, where there is
// one).
inline constexpr int kExitOutputFailed = 74;

}  // namespace console
