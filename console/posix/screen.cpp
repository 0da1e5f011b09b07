// What the console does to its window, as escape sequences: clear, the
// window's colours, the title and the text attributes. Each change is made
// here together with its undo, which the backend writes at every end and
// at a stop, and its redo, which it writes after the stop (device.cpp
// keeps both). Nothing is written
// to a terminal that does not take escape sequences (TERM unset or "dumb")
// or to redirected output; with NO_COLOR set, no colours.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../host_backend.hpp"
#include "../xterm_sequences.hpp"
#include "device.hpp"

namespace console {
namespace posix {
namespace {

// Standard output is a terminal that takes escape sequences.
bool escapesAllowed()
{
    return outputIsTerminal() && terminalTakesEscapes();
}

bool colorsAllowed()
{
    static const bool allowed = [] {
        const char* noColor = std::getenv("NO_COLOR");
        return escapesAllowed() && (noColor == nullptr || *noColor == '\0');
    }();
    return allowed;
}

// A sequence that cannot be written ends the program as text does.
void writeSequence(std::string_view sequence)
{
    if (!writeToTerminal(sequence)) {
        backend::endForFailedOutput(errno);
    }
}

// Makes a change: hands its redo and undo to device.cpp, then writes it.
// A change whose bytes would not fit there is not made at all, so that
// none is ever given back or set again in part.
void change(ScreenChange what, const std::string& sequence, const std::string& redo, std::string_view undo)
{
    if (noteScreenChange(what, redo, undo)) {
        writeSequence(sequence);
    }
}

}  // namespace
}  // namespace posix

namespace backend {

// Home, clear the screen, and clear the scrollback that several terminals
// fill with the old screen on 2J. Nothing to undo.
void clearScreen()
{
    if (posix::escapesAllowed()) {
        posix::writeSequence(xterm::kClearScreen);
        posix::noteShownText("\n");  // the cursor is home: what follows begins a line
    }
}

// The terminal's default colours are what the whole window shows, text
// already written in them included; the attributes are reset so that
// later text is written in them too.
void setWindowColors(int background, int foreground)
{
    using namespace posix;
    if (!colorsAllowed()) {
        return;
    }
    const std::string colors = xterm::windowColors(background, foreground);
    noteScreenChange(ScreenChange::Attributes, "", xterm::kResetAttributes);
    change(ScreenChange::Colors, colors + xterm::kResetAttributes, colors, xterm::kResetDefaultColors);
}

// The terminal's own title is pushed on its stack first, to be popped at
// the end; the title is emptied before the pop, for a terminal without the
// stack.
void setTitle(std::string_view title)
{
    using namespace posix;
    if (!escapesAllowed()) {
        return;
    }
    static bool pushed = false;
    const auto inTerminalEncoding = [](std::string& out, char32_t c) { appendForTerminal(encoding(), out, c); };
    const std::string setting = xterm::titleSetting(xterm::shownTitle(title, inTerminalEncoding));
    change(ScreenChange::Title, (pushed ? "" : xterm::kPushTitle) + setting, xterm::kPushTitle + setting,
           std::string(xterm::kEmptyTitle) + xterm::kPopTitle);
    pushed = true;
}

void setTextAttribute(unsigned attribute)
{
    using namespace posix;
    if (!colorsAllowed()) {
        return;
    }
    const std::string sgr = xterm::textAttribute(attribute);
    change(ScreenChange::Attributes, sgr, sgr, xterm::kResetAttributes);
}

}  // namespace backend
}  // namespace console
