// Standard output and input as the Windows console shows and reads them,
// on the page's terminal: the page shows each output byte as the glyph of
// the active code page (866 until the program switches to 1251, control
// bytes as the console's symbols) and hands typed text to the program as
// Windows-1251 bytes. Both tables come from code_page.hpp, as on the
// POSIX terminal. Linked into every program of the web build, those
// without the console layer too.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "bridge.hpp"
#include "code_page.hpp"
#include "streams.hpp"

namespace console::web {

void showCodePage(unsigned codePage)
{
    static unsigned glyphs[256];
    for (unsigned byte = 0; byte < 256; ++byte) {
        glyphs[byte] = static_cast<unsigned>(shownByConsole(static_cast<unsigned char>(byte), codePage));
    }
    bitlab_web_set_output_glyphs(glyphs);
}

namespace {

void readAsWindows1251()
{
    static unsigned characters[256];
    for (unsigned byte = 0; byte < 256; ++byte) {
        characters[byte] = static_cast<unsigned>(unicodeFromCodePage(static_cast<unsigned char>(byte), 1251));
    }
    bitlab_web_set_input_characters(characters);
}

// Before main: the tables are in place before any output.
struct StartUp {
    StartUp()
    {
        showCodePage(866);
        readAsWindows1251();
    }
};
const StartUp startUp;

}  // namespace
}  // namespace console::web

// Called by the page before a program blocks on a read: what it wrote
// so far is on the screen before it waits.
extern "C" EMSCRIPTEN_KEEPALIVE void bitlab_web_flush_output()
{
    std::fflush(stdout);
    std::fflush(stderr);
}
