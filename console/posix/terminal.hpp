// What the POSIX backend's concerns share. Each concern has a file of its
// own and defines the console::backend:: functions it owns:
//   waits.cpp          key waits and delays, with the terminal's key modes
//   screen.cpp         clear, window colours, title, text attributes
//   text_streams.cpp   the code page; standard output and input shown and
//                      read as the Windows console shows and reads them
//   restore.cpp        the terminal's modes, the signal and exit handlers,
//                      the prepared bytes that undo and redo screen changes
// They call down to this file (terminal.cpp), and it calls the system.
//
// The rule for system calls, in every file of the backend: every read and
// write retries on EINTR, and a write that fails is never reported as
// written. Nothing the backend opens lands on descriptors 0, 1 or 2.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace console::posix {

// Whether the locale's character set is UTF-8 (LC_ALL, LC_CTYPE, LANG).
bool utf8Locale();

// Whether standard output is a terminal.
bool outputIsTerminal();

// The keyboard: the controlling terminal, opened once on a descriptor of 3
// or higher; -1 when the process has none.
int keyboard();

// One read, retried on EINTR: the count, 0 at the end, -1 on an error.
ssize_t readSome(int fd, char* buffer, std::size_t size);
// The whole of `bytes`, retried on EINTR and on short writes; false (with
// errno set) when the descriptor takes no more. Async-signal-safe.
bool writeAll(int fd, const char* bytes, std::size_t size);
// Bytes for the terminal of standard output.
bool writeToTerminal(std::string_view bytes);

}  // namespace console::posix
