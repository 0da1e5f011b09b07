// The code page tables, checked against the C library's own converter, and
// the compile-time conversion of the programs' Cyrillic texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "glyphs.hpp"

namespace {

// The Unicode of one byte in `codePage` according to iconv; 0 where the
// byte has no character.
char32_t iconvUnicode(const char* codePage, unsigned char byte)
{
    iconv_t converter = iconv_open("UTF-32LE", codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return 0xFFFFFFFF;
    }
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = 4;
    const size_t result = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) {
        return 0;
    }
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

TEST(CodePages, Windows1251TableMatchesIconv)
{
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        EXPECT_EQ(console::unicodeFromCodePage(static_cast<unsigned char>(byte), 1251), iconvUnicode("CP1251", static_cast<unsigned char>(byte)))
            << "byte " << byte;
    }
}

TEST(CodePages, Cp866TableMatchesIconv)
{
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        EXPECT_EQ(console::unicodeFromCodePage(static_cast<unsigned char>(byte), 866), iconvUnicode("CP866", static_cast<unsigned char>(byte)))
            << "byte " << byte;
    }
}

TEST(CodePages, EveryWindows1251CharacterMapsBack)
{
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const char32_t unicode = console::unicodeFromCodePage(static_cast<unsigned char>(byte), 1251);
        if (unicode != 0 || byte == 0) {
            EXPECT_EQ(console::cp1251FromUnicode(unicode), byte);
        }
    }
    EXPECT_EQ(console::cp1251FromUnicode(U'\u4e00'), -1);
}

TEST(CodePages, CompileTimeConversion)
{
    static constexpr auto en = console::cp1251(u8"Н н");
    static_assert(en.size == 3);
    EXPECT_EQ(std::string(en.c_str()), "\xcd \xed");
    static constexpr auto mixed = console::cp1251(u8"title Програма №1 «x»");
    EXPECT_EQ(std::string(mixed.c_str()), "title \xcf\xf0\xee\xe3\xf0\xe0\xec\xe0 \xb9\x31 \xabx\xbb");
}

TEST(CodePages, Utf8RoundTrip)
{
    std::string text;
    for (const char32_t c : {U'A', U'\u00e9', U'\u0436', U'\u2591', U'\U0001F600'}) {
        text.clear();
        console::appendUtf8(text, c);
        std::size_t length = 0;
        EXPECT_EQ(console::decodeUtf8(text.data(), text.size(), 0, length), c);
        EXPECT_EQ(length, text.size());
    }
    std::size_t length = 0;
    EXPECT_EQ(console::decodeUtf8("\xd0", 1, 0, length), U'\uFFFD');
    EXPECT_EQ(console::decodeUtf8("\x80z", 2, 0, length), U'\uFFFD');
    EXPECT_EQ(length, 1u);
}

}  // namespace
