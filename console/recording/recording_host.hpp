// The recording backend of the test builds: every console operation is
// noted instead of performed, so that a test sees each wait, colour, title
// and clear, and where in the output it falls, without waiting for it.
//
// A recorded program writes each note as one line "OFFSET<TAB>EVENT" to
// the descriptor that the environment variable BITLAB_EVENTS_FD names
// (the test runner sets it), OFFSET being the size of standard output, a
// file, at that moment; "?" when standard output is not a file, and then
// one line on standard error says that the events cannot be placed.
// Without the variable nothing is noted. Events: "key", "sleep MS", "cls",
// "color BF", "title TEXT", "code page CP", "attribute N". A key wait
// returns -1, as without a keyboard.
//
// A test in the same process as the layer (the front's own tests) hears
// each note through a listener instead.
#pragma once

#include <string_view>

namespace console::recording {

using Listener = void (*)(std::string_view event);
// Every later note goes to `listener` too; nullptr stops it.
void listen(Listener heard);

}  // namespace console::recording
