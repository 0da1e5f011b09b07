// Windows-1251, the code page of the Cyrillic Windows console in which the
// programs write their Cyrillic texts. Texts are written in the sources as
// UTF-8 and turned into Windows-1251 bytes at compile time by
// cp1251(u8"..."). (How the console shows bytes, in 1251 and in its
// default 866, is the layer's own business: glyphs.hpp.)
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

// The byte count of the UTF-8 sequence that `lead` begins: 2 to 4 for a
// lead byte, 1 for ASCII and for a byte that cannot begin a sequence (80 to
// C1, F5 to FF).
constexpr std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) {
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

// Decodes one UTF-8 character starting at text[at]; sets `length` to its
// byte count. Only the well-formed sequences of the Unicode standard
// decode: an overlong form (C0 80, E0 80 80), a surrogate (ED A0 80), a
// value above U+10FFFF (F4 90 80 80) or a cut sequence gives U+FFFD, one
// for each maximal part of a sequence that could have begun well (E0 80 80
// is three), never a NUL or a surrogate.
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
    // The second byte's range is narrower after four leads: it rules out
    // overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    const unsigned low = lead == 0xE0 ? 0xA0u : lead == 0xF0 ? 0x90u : 0x80u;
    const unsigned high = lead == 0xED ? 0x9Fu : lead == 0xF4 ? 0x8Fu : 0xBFu;
    char32_t value = lead & (0x7Fu >> count);
    for (std::size_t k = 1; k < count; ++k) {
        const unsigned byte = at + k < size ? byteAt(at + k) : 0u;
        if (at + k >= size || byte < (k == 1 ? low : 0x80u) || byte > (k == 1 ? high : 0xBFu)) {
            length = k;
            return 0xFFFD;
        }
        value = (value << 6) | (byte & 0x3Fu);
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
