// The escape sequences by which an xterm-compatible terminal (a POSIX
// terminal, the web page's terminal) shows the console's window colours,
// text attributes and title. Private to the layer's backends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "glyphs.hpp"

namespace console::xterm {

// The Windows console's default palette, colour numbers 0..15.
struct Rgb {
    int red, green, blue;
};
// Rows of four, as the console numbers its colours (not reflowed):
// clang-format off
inline constexpr Rgb kPalette[16] = {
    {12, 12, 12},   {0, 55, 218},   {19, 161, 14},  {58, 150, 221},
    {197, 15, 31},  {136, 23, 152}, {193, 156, 0},  {204, 204, 204},
    {118, 118, 118}, {59, 120, 255}, {22, 198, 12},  {97, 214, 214},
    {231, 72, 86},  {180, 0, 158},  {249, 241, 165}, {242, 242, 242},
};
// clang-format on

inline constexpr const char* kClearScreen = "\x1b[H\x1b[2J\x1b[3J";
inline constexpr const char* kResetAttributes = "\x1b[0m";
inline constexpr const char* kResetDefaultColors = "\x1b]110\x1b\\\x1b]111\x1b\\";
inline constexpr const char* kPushTitle = "\x1b[22;0t";
inline constexpr const char* kPopTitle = "\x1b[23;0t";
// An empty title: set before the pop, so that a terminal that keeps no
// stack of titles (tmux ignores the push and the pop) is left with no
// title rather than the program's.
inline constexpr const char* kEmptyTitle = "\x1b]2;\x07";

inline std::string paletteColor(int number)
{
    const Rgb rgb = kPalette[number & 15];
    char text[8];
    // Seven characters and the NUL: always fits.
    static_cast<void>(std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue));
    return text;
}

// The terminal's default background (OSC 11) and foreground (OSC 10): what
// the whole window shows, text already written in them included.
inline std::string windowColors(int background, int foreground)
{
    return "\x1b]11;" + paletteColor(background) + "\x1b\\" + "\x1b]10;" + paletteColor(foreground) + "\x1b\\";
}

// Windows numbers blue in bit 0 and red in bit 2; ANSI the other way round.
constexpr int ansiColor(int windowsColor)
{
    return ((windowsColor & 1) << 2) | (windowsColor & 2) | ((windowsColor >> 2) & 1);
}

// The bright SGR codes for the intensity bit, never bold.
constexpr int sgrForeground(int windowsColor)
{
    return ((windowsColor & 8) != 0 ? 90 : 30) + ansiColor(windowsColor & 7);
}

constexpr int sgrBackground(int windowsColor)
{
    return ((windowsColor & 8) != 0 ? 100 : 40) + ansiColor(windowsColor & 7);
}

// SGR for a console attribute: low nibble foreground, high nibble background.
inline std::string textAttribute(unsigned attribute)
{
    const int foreground = static_cast<int>(attribute & 15u);
    const int background = static_cast<int>((attribute >> 4) & 15u);
    return "\x1b[0;" + std::to_string(sgrForeground(foreground)) + ";" + std::to_string(sgrBackground(background)) +
           "m";
}

// The longest title a terminal is sent, in bytes; a longer one is cut
// after its last whole character that fits.
inline constexpr std::size_t kMostTitleBytes = 1024;

// A Windows-1251 title as the terminal takes it, each character appended
// in the terminal's character set: no control code goes into the sequence.
inline std::string shownTitle(std::string_view cp1251Title, void (*appendCharacter)(std::string&, char32_t))
{
    std::string title;
    std::string character;
    for (const char c : cp1251Title) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t unicode = unicodeFromCodePage(byte, 1251);
        character.clear();
        appendCharacter(character, byte < 32 || byte == 127 || unicode == 0 ? U' ' : unicode);
        if (title.size() + character.size() > kMostTitleBytes) {
            break;
        }
        title += character;
    }
    return title;
}

// OSC 2 with a title that holds no control code.
inline std::string titleSetting(const std::string& shownTitle)
{
    return "\x1b]2;" + shownTitle + "\x07";
}

}  // namespace console::xterm
