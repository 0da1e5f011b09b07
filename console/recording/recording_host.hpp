// The recording backend of the test builds: every console operation is
// noted instead of performed, so that a test sees each wait, colour, title
// and clear, and where in the output it falls, without waiting for it.
//
// Each note is one line "OFFSET<TAB>EVENT" on file descriptor 3 when the
// test opened it, OFFSET being the size of standard output (a file) at that
// moment. Events: "key", "sleep MS", "cls", "color BF", "title TEXT",
// "code page CP", "attribute N". A key wait returns -1, as without a
// keyboard.
#pragma once

#include <string>
#include <vector>

namespace console::recording {

// The events noted so far in this process, oldest first.
const std::vector<std::string>& events();
void clearEvents();

}  // namespace console::recording
