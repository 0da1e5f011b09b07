// A line typed at the terminal, for standard input's reads (text.cpp):
// the layer's line editor run in a key mode. Calls down to device.hpp.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace console::posix {

// The next bytes of the line typed last, else of a new line from the
// editor: the count put in `out`, 0 at the end of the input. `refused`
// when the terminal refuses the editor's mode: then nothing is read, and
// the caller reads in the terminal's own line editing.
ssize_t readTypedLine(char* out, std::size_t size, bool& refused);

// What was typed and not yet read is dropped: the rest of the line typed
// last, and the rest of a paste that went on past it.
void forgetTypedAhead();

}  // namespace console::posix
