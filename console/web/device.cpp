// The page's terminal, and what the program changed on it.
#include "device.hpp"

#include <string>

#include "../xterm_sequences.hpp"

namespace console::web {
namespace {

// Indexed by the numeric value of PageChange, so a new enumerator needs a longer array. Flags are
// set but not cleared here: a second giveBackPage sends the same undo again.
constinit bool changed[3] = {false, false, false};

bool wasChanged(PageChange what)
{
    return changed[static_cast<int>(what)];
}

}  // namespace

void writeToTerminal(std::string_view bytes)
{
    bitlab_web_terminal_write(bytes.data(), static_cast<int>(bytes.size()));
}

void notePageChange(PageChange what)
{
    changed[static_cast<int>(what)] = true;
}

void giveBackPage()
{
    std::string undo;
    if (wasChanged(PageChange::Attributes) || wasChanged(PageChange::Colors)) {
        undo += xterm::kResetAttributes;
    }
    if (wasChanged(PageChange::Colors)) {
        undo += xterm::kResetDefaultColors;
    }
    // The title is undone through its own import, so a title change alone writes nothing to the
    // terminal.
    if (!undo.empty()) {
        writeToTerminal(undo);
    }
    if (wasChanged(PageChange::Title)) {
        bitlab_web_set_title(nullptr);
    }
}

}  // namespace console::web
