// What the console shows of the bytes a program writes: the characters of
// code page 1251 or 866 (the console's default), and the glyphs of the
// OEM font for the control codes. Private to the layer: the backends that
// show text themselves (the POSIX terminal, the Windows console, the web
// page) all show a byte through shownByConsole.
#pragma once

#include <string>

#include "code_page.hpp"

namespace console {

// Unicode of the code page 866 bytes 0x80..0xFF.
inline constexpr char16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // 80
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // 88
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // 90
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // 98
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // A0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // E0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // E8
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,  // F8
};

// The console's glyphs for the control codes 0..31 (0 shows as a blank).
// Rows of eight, as the console numbers them (not reflowed):
// clang-format off
inline constexpr char16_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// clang-format on
inline constexpr char16_t kDeleteGlyph = 0x2302;

// Whether the console keeps a control byte's meaning: BEL, BS, TAB, LF, CR.
constexpr bool keepsControlMeaning(unsigned char byte)
{
    return byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13;
}

// Unicode of a byte shown in code page 1251 or 866 (bytes below 0x80 are
// ASCII); 0 for the one byte of 1251 that has no character.
constexpr char32_t unicodeFromCodePage(unsigned char byte, unsigned codePage)
{
    if (byte < 0x80) {
        return byte;
    }
    return codePage == 1251 ? kCp1251High[byte - 0x80] : kCp866High[byte - 0x80];
}

// What the console shows for a byte written in code page 1251 or 866: the
// kept control bytes as themselves, NUL as a blank, the other control
// bytes as the console's glyphs, and '?' for the one byte of 1251 that has
// no character.
constexpr char32_t shownByConsole(unsigned char byte, unsigned codePage)
{
    if (byte < 32) {
        return keepsControlMeaning(byte) ? byte : kControlGlyphs[byte];
    }
    if (byte == 127) {
        return kDeleteGlyph;
    }
    const char32_t unicode = unicodeFromCodePage(byte, codePage);
    return unicode == 0 ? U'?' : unicode;
}

}  // namespace console
