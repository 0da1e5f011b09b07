// Escape sequences for what the console does to its window. They are
// assembled here only, and written only to a terminal that takes them:
// redirected output, TERM unset and TERM=dumb get none.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../code_page.hpp"
#include "terminal.hpp"

namespace console::posix {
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

bool environmentSays(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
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

}  // namespace

bool escapesAllowed()
{
    static const bool allowed = [] {
        const char* term = std::getenv("TERM");
        return ::isatty(STDOUT_FILENO) == 1 && term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
    }();
    return allowed;
}

bool colorsAllowed()
{
    static const bool allowed = escapesAllowed() && !environmentSays("NO_COLOR");
    return allowed;
}

void writeToTerminal(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Home, clear the screen, and clear the scrollback that several terminals
// fill with the old screen on 2J.
void clearScreen()
{
    if (escapesAllowed()) {
        writeToTerminal("\x1b[H\x1b[2J\x1b[3J");
    }
}

// The terminal's default colours are what the whole window shows, text
// already written in them included; the attributes are reset so that
// later text is written in them too.
void setWindowColors(int background, int foreground)
{
    if (!colorsAllowed()) {
        return;
    }
    noteChanged(Changed::DefaultColors);
    writeToTerminal("\x1b]11;" + paletteColor(background) + "\x1b\\" + "\x1b]10;" + paletteColor(foreground) + "\x1b\\" + "\x1b[0m");
}

// The title is pushed on the terminal's stack first, to be popped at the end.
void setTitle(std::string_view cp1251Title)
{
    if (!escapesAllowed()) {
        return;
    }
    std::string title;
    for (const char c : cp1251Title) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t unicode = unicodeFromCodePage(byte, 1251);
        if (byte < 32 || byte == 127 || unicode == 0) {
            title += ' ';  // no control code goes into the sequence
        } else if (utf8Locale()) {
            appendUtf8(title, unicode);
        } else {
            title += c;
        }
    }
    static bool pushed = false;
    if (!pushed) {
        pushed = true;
        noteChanged(Changed::Title);
        writeToTerminal("\x1b[22;0t");
    }
    writeToTerminal("\x1b]2;" + title + "\x07");
}

void setTextAttribute(unsigned attribute)
{
    if (!colorsAllowed()) {
        return;
    }
    noteChanged(Changed::Attributes);
    const int foreground = static_cast<int>(attribute & 15u);
    const int background = static_cast<int>((attribute >> 4) & 15u);
    writeToTerminal("\x1b[0;" + std::to_string(sgrForeground(foreground)) + ";" + std::to_string(sgrBackground(background)) + "m");
}

}  // namespace console::posix
