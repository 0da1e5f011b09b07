// What the console does to its window, on the page's terminal: clear, the
// window's colours (the terminal's default colours, OSC 10 and 11), the
// text attributes (SGR) and the title (the page's own). Whatever the
// program changed is noted with device.cpp and given back when it ends, as
// on the POSIX terminal.
#include <string>
#include <string_view>

#include "../host_backend.hpp"
#include "../xterm_sequences.hpp"
#include "device.hpp"

namespace console::backend {

void clearScreen()
{
    web::writeToTerminal(xterm::kClearScreen);
}

void setWindowColors(int background, int foreground)
{
    web::notePageChange(web::PageChange::Colors);
    web::writeToTerminal(xterm::windowColors(background, foreground) + xterm::kResetAttributes);
}

void setTitle(std::string_view title)
{
    web::notePageChange(web::PageChange::Title);
    bitlab_web_set_title(xterm::shownTitle(title, appendUtf8).c_str());
}

void setTextAttribute(unsigned attribute)
{
    web::notePageChange(web::PageChange::Attributes);
    web::writeToTerminal(xterm::textAttribute(attribute));
}

}  // namespace console::backend
