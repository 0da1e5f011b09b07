// Standard output and input as the Windows console shows and reads them,
// on the page's terminal: the page shows each output byte as the glyph of
// the active code page (866 until the program switches to 1251, control
// bytes as the console's symbols) and hands typed text to the program as
// Windows-1251 bytes. Both tables come from glyphs.hpp, as on the POSIX
// terminal. Output that cannot be written ends the program by the front's
// rule (endForFailedOutput), as on the other platforms (the page itself takes
// every write; node may not).
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "../glyphs.hpp"
#include "../host_backend.hpp"
#include "console_host.hpp"
#include "device.hpp"

namespace console::web {
namespace {

void showCodePage(unsigned codePage)
{
    static unsigned glyphs[256];
    for (unsigned byte = 0; byte < 256; ++byte) {
        glyphs[byte] = static_cast<unsigned>(shownByConsole(static_cast<unsigned char>(byte), codePage));
    }
    bitlab_web_set_output_glyphs(glyphs);
}

void readAsWindows1251()
{
    static unsigned characters[256];
    for (unsigned byte = 0; byte < 256; ++byte) {
        characters[byte] = static_cast<unsigned>(unicodeFromCodePage(static_cast<unsigned char>(byte), 1251));
    }
    bitlab_web_set_input_characters(characters);
}

}  // namespace

void startText()
{
    showCodePage(866);
    readAsWindows1251();
}

}  // namespace console::web

namespace console {

// A page runs one program, which starts none: what is typed is its own.
void lendTerminal() {}

}  // namespace console

namespace console::backend {

void setCodePage(unsigned codePage)
{
    web::showCodePage(codePage);
}

// The page shows all the program writes (in node, where the tables run,
// there is no clock to take a delay anyway).
bool outputShown()
{
    return true;
}

void endOnClosedPipe(int) {}

bool writeForUser(int stream, std::string_view utf8)
{
    std::FILE* file = stream == 1 ? stdout : stderr;
    return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() && std::fflush(file) == 0;
}

}  // namespace console::backend

// Called by the page before a program blocks on a read: what it wrote
// so far is on the screen before it waits.
extern "C" EMSCRIPTEN_KEEPALIVE void bitlab_web_flush_output()
{
    console::backend::front.flushOutput();
}
