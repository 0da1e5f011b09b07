// What the console does to its window, on the page's terminal: clear, the
// window's colours (the terminal's default colours, OSC 10 and 11), the
// text attributes (SGR) and the title (the page's own). Whatever the
// program changed is given back when it ends, as on the POSIX terminal.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "../host_backend.hpp"
#include "../xterm_sequences.hpp"
#include "bridge.hpp"
#include "streams.hpp"

namespace console {
namespace web {
namespace {

bool colorsChanged = false;
bool attributesChanged = false;
bool titleChanged = false;

void writeToTerminal(const std::string& bytes)
{
    bitlab_web_terminal_write(bytes.data(), static_cast<int>(bytes.size()));
}

// At the end, after the program's last output.
void giveBack()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::string undo;
    if (attributesChanged || colorsChanged) {
        undo += xterm::kResetAttributes;
    }
    if (colorsChanged) {
        undo += xterm::kResetDefaultColors;
    }
    if (!undo.empty()) {
        writeToTerminal(undo);
    }
    if (titleChanged) {
        bitlab_web_set_title(nullptr);
    }
}

// Made on the first change, so that it runs after every later atexit
// handler of the program.
void giveBackAtExit()
{
    static const bool registered = std::atexit(giveBack) == 0;
    (void)registered;
}

}  // namespace
}  // namespace web

namespace backend {

void clearScreen()
{
    web::writeToTerminal(xterm::kClearScreen);
}

void setWindowColors(int background, int foreground)
{
    web::giveBackAtExit();
    web::colorsChanged = true;
    web::writeToTerminal(xterm::windowColors(background, foreground) + xterm::kResetAttributes);
}

void setTitle(std::string_view title)
{
    web::giveBackAtExit();
    web::titleChanged = true;
    bitlab_web_set_title(xterm::shownTitle(title, true).c_str());
}

void setCodePage(unsigned codePage)
{
    web::showCodePage(codePage);
}

void setTextAttribute(unsigned attribute)
{
    web::giveBackAtExit();
    web::attributesChanged = true;
    web::writeToTerminal(xterm::textAttribute(attribute));
}

}  // namespace backend
}  // namespace console
