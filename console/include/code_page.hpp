// Code pages of the Cyrillic Windows console: Windows-1251, the code page
// the programs' Cyrillic texts are written in, and 866, the console's
// default. Texts are written in the sources as UTF-8 and turned into
// Windows-1251 bytes at compile time by cp1251(u8"...").
#pragma once

#include <cstddef>
#include <string>

namespace console {

// Unicode of the Windows-1251 bytes 0x80..0xFF; 0 where the byte has none.
inline constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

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
inline constexpr char16_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
inline constexpr char16_t kDeleteGlyph = 0x2302;

// Whether the console keeps a control byte's meaning: BEL, BS, TAB, LF, CR.
constexpr bool keepsControlMeaning(unsigned char byte)
{
    return byte == 7 || byte == 8 || byte == 9 || byte == 10 || byte == 13;
}

// The Windows-1251 byte of a Unicode character, or -1 when it has none.
constexpr int cp1251FromUnicode(char32_t c)
{
    if (c < 0x80) {
        return static_cast<int>(c);
    }
    for (int i = 0; i < 128; ++i) {
        if (kCp1251High[i] != 0 && kCp1251High[i] == c) {
            return 0x80 + i;
        }
    }
    return -1;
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

// The byte count of the UTF-8 sequence that `lead` begins: 2 to 4 for a
// lead byte, 1 for ASCII and for a byte that cannot begin a sequence.
constexpr std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        return 2;
    }
    return 1;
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

// Decodes one UTF-8 character starting at text[at]; sets `length` to its
// byte count. Malformed input gives U+FFFD with the length of the bad part.
template <typename Byte>
constexpr char32_t decodeUtf8(const Byte* text, std::size_t size, std::size_t at, std::size_t& length)
{
    auto byteAt = [text](std::size_t k) -> unsigned { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byteAt(at);
    const std::size_t count = utf8SequenceLength(static_cast<unsigned char>(lead));
    if (count == 1) {
        length = 1;
        return lead < 0x80 ? lead : 0xFFFD;
    }
    char32_t value = lead & (0x7Fu >> count);
    for (std::size_t k = 1; k < count; ++k) {
        if (at + k >= size || (byteAt(at + k) & 0xC0u) != 0x80u) {
            length = k;
            return 0xFFFD;
        }
        value = (value << 6) | (byteAt(at + k) & 0x3Fu);
    }
    length = count;
    return value;
}

// Appends the UTF-8 form of a character.
void appendUtf8(std::string& out, char32_t c);

// A text made Windows-1251 at compile time, NUL-terminated.
template <std::size_t N>
struct Cp1251Text {
    char bytes[N]{};
    std::size_t size = 0;

    constexpr const char* c_str() const { return bytes; }
};

namespace detail {
// Not constexpr: reaching it at compile time stops the build, naming the
// reason in the error message.
inline void characterHasNoWindows1251Byte() {}
}  // namespace detail

// cp1251(u8"...") is the text as Windows-1251 bytes; a character that
// Windows-1251 lacks stops the build.
template <std::size_t N>
consteval Cp1251Text<N> cp1251(const char8_t (&utf8)[N])
{
    Cp1251Text<N> out;
    const std::size_t size = N - 1;  // without the terminating NUL
    for (std::size_t at = 0; at < size;) {
        std::size_t length = 0;
        const int byte = cp1251FromUnicode(decodeUtf8(utf8, size, at, length));
        if (byte < 0) {
            detail::characterHasNoWindows1251Byte();
        }
        out.bytes[out.size++] = static_cast<char>(static_cast<unsigned char>(byte));
        at += length;
    }
    return out;
}

}  // namespace console
