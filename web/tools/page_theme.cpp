// Writes console_theme.js, the page's share of the console layer's escape
// sequences (console/xterm_sequences.hpp): the Windows console's palette as
// xterm.js's theme, and the bytes that give the terminal back when the page
// stops a run. Built and run at build time, so that the page and the layer
// never differ.
#include <cstdio>
#include <string>

#include "xterm_sequences.hpp"

namespace {

// xterm.js names the ANSI colours in ANSI order, red in bit 0.
const char* const kAnsiNames[8] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};

std::string themeName(int windowsColor)
{
    std::string name = kAnsiNames[console::xterm::ansiColor(windowsColor & 7)];
    if ((windowsColor & 8) != 0) {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        name = "bright" + name;
    }
    return name;
}

// A JavaScript string literal of escape sequences.
std::string javascriptString(const std::string& bytes)
{
    std::string text = "'";
    for (const char c : bytes) {
        if (c == '\\' || c == '\'') {
            text += '\\';
            text += c;
        } else if (static_cast<unsigned char>(c) < 32) {
            char escaped[8];
            // A \\xXX escape and the NUL: always fits.
            static_cast<void>(std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c)));
            text += escaped;
        } else {
            text += c;
        }
    }
    return text + "'";
}

}  // namespace

// An exception here can only be std::bad_alloc, which fails the build step
// as it should.
int main(int argc, char** argv)  // NOLINT(bugprone-exception-escape)
{
    if (argc != 2) {
        // Standard error has nowhere to report its own failure.
        static_cast<void>(std::fprintf(stderr, "usage: page_theme OUTPUT.js\n"));
        return 2;
    }
    using namespace console::xterm;
    std::string text = "// Made at build time from console/xterm_sequences.hpp by web/tools/page_theme.cpp.\n"
                       "window.bitlabConsole = {\n  theme: {\n";
    text += "    background: '" + paletteColor(0) + "', foreground: '" + paletteColor(7) + "', cursor: '" +
            paletteColor(7) + "',\n";
    for (int color = 0; color < 16; ++color) {
        text += "    " + themeName(color) + ": '" + paletteColor(color) + "',\n";
    }
    text += "  },\n  giveBack: " + javascriptString(std::string(kResetAttributes) + kResetDefaultColors) + ",\n};\n";
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr || std::fputs(text.c_str(), out) < 0 || std::fclose(out) != 0) {
        // Standard error has nowhere to report its own failure.
        static_cast<void>(std::fprintf(stderr, "page_theme: cannot write %s\n", argv[1]));
        return 1;
    }
    return 0;
}
