// What the console does to its window, as escape sequences: clear, the
// window's colours, the title and the text attributes. Each change is made
// here together with its undo, which restore.cpp writes at every end and at
// a stop, and its redo, which it writes after the stop. Nothing is written
// to a terminal that does not take escape sequences (TERM unset or "dumb")
// or to redirected output; with NO_COLOR set, no colours.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../host_backend.hpp"
#include "code_page.hpp"
#include "restore.hpp"
#include "terminal.hpp"

namespace console {
namespace posix {
namespace {

// The Windows console's default palette, colour numbers 0..15.
struct Rgb {
    int red, green, blue;
};
constexpr Rgb kPalette[16] = {
    {12, 12, 12},   {0, 55, 218},   {19, 161, 14},  {58, 150, 221},
    {197, 15, 31},  {136, 23, 152}, {193, 156, 0},  {204, 204, 204},
    {118, 118, 118}, {59, 120, 255}, {22, 198, 12},  {97, 214, 214},
    {231, 72, 86},  {180, 0, 158},  {249, 241, 165}, {242, 242, 242},
};

constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kResetDefaultColors = "\x1b]110\x1b\\\x1b]111\x1b\\";
constexpr const char* kPushTitle = "\x1b[22;0t";
constexpr const char* kPopTitle = "\x1b[23;0t";

// A terminal that takes escape sequences: TERM set and not "dumb".
bool escapesAllowed()
{
    static const bool allowed = [] {
        const char* term = std::getenv("TERM");
        return outputIsTerminal() && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
    }();
    return allowed;
}

bool colorsAllowed()
{
    static const bool allowed = [] {
        const char* noColor = std::getenv("NO_COLOR");
        return escapesAllowed() && (noColor == nullptr || *noColor == '\0');
    }();
    return allowed;
}

std::string paletteColor(int number)
{
    const Rgb rgb = kPalette[number & 15];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// Windows numbers blue in bit 0 and red in bit 2; ANSI the other way round.
int ansiColor(int windowsColor)
{
    return ((windowsColor & 1) << 2) | (windowsColor & 2) | ((windowsColor >> 2) & 1);
}

// The bright SGR codes for the intensity bit, never bold.
int sgrForeground(int windowsColor)
{
    return ((windowsColor & 8) != 0 ? 90 : 30) + ansiColor(windowsColor & 7);
}

int sgrBackground(int windowsColor)
{
    return ((windowsColor & 8) != 0 ? 100 : 40) + ansiColor(windowsColor & 7);
}

// The title as the terminal takes it: no control code goes into the
// sequence.
std::string shownTitle(std::string_view cp1251Title)
{
    std::string title;
    for (const char c : cp1251Title) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t unicode = unicodeFromCodePage(byte, 1251);
        if (byte < 32 || byte == 127 || unicode == 0) {
            title += ' ';
        } else if (utf8Locale()) {
            appendUtf8(title, unicode);
        } else {
            title += c;
        }
    }
    return title;
}

// Makes a change: writes it now and hands its redo and undo to restore.cpp.
void change(ScreenChange what, const std::string& sequence, const std::string& redo, std::string_view undo)
{
    noteScreenChange(what, redo, undo);
    writeToTerminal(sequence);
}

}  // namespace
}  // namespace posix

namespace backend {

// Home, clear the screen, and clear the scrollback that several terminals
// fill with the old screen on 2J. Nothing to undo.
void clearScreen()
{
    if (posix::escapesAllowed()) {
        posix::writeToTerminal("\x1b[H\x1b[2J\x1b[3J");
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
    const std::string colors =
        "\x1b]11;" + paletteColor(background) + "\x1b\\" + "\x1b]10;" + paletteColor(foreground) + "\x1b\\";
    noteScreenChange(ScreenChange::Attributes, "", kResetAttributes);
    change(ScreenChange::Colors, colors + kResetAttributes, colors, kResetDefaultColors);
}

// The terminal's own title is pushed on its stack first, to be popped at
// the end.
void setTitle(std::string_view title)
{
    using namespace posix;
    if (!escapesAllowed()) {
        return;
    }
    static bool pushed = false;
    const std::string setting = "\x1b]2;" + shownTitle(title) + "\x07";
    change(ScreenChange::Title, (pushed ? "" : kPushTitle) + setting, kPushTitle + setting, kPopTitle);
    pushed = true;
}

void setTextAttribute(unsigned attribute)
{
    using namespace posix;
    if (!colorsAllowed()) {
        return;
    }
    const int foreground = static_cast<int>(attribute & 15u);
    const int background = static_cast<int>((attribute >> 4) & 15u);
    const std::string sgr =
        "\x1b[0;" + std::to_string(sgrForeground(foreground)) + ";" + std::to_string(sgrBackground(background)) + "m";
    change(ScreenChange::Attributes, sgr, sgr, kResetAttributes);
}

}  // namespace backend
}  // namespace console
