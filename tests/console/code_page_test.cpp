// The code page tables, checked against the C library's own converter, and
// the compile-time conversion of the programs' Cyrillic texts.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <utility>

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
        EXPECT_EQ(console::unicodeFromCodePage(static_cast<unsigned char>(byte), 1251),
                  iconvUnicode("CP1251", static_cast<unsigned char>(byte)))
            << "byte " << byte;
    }
}

TEST(CodePages, Cp866TableMatchesIconv)
{
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        EXPECT_EQ(console::unicodeFromCodePage(static_cast<unsigned char>(byte), 866),
                  iconvUnicode("CP866", static_cast<unsigned char>(byte)))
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

// Every character a text decodes to, in order.
std::u32string decodedWhole(const std::string& text)
{
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        out += console::decodeUtf8(text.data(), text.size(), at, length);
        at += length;
    }
    return out;
}

// Well-formed sequences at the edges of the ranges, and the ill-formed ones
// of the Unicode standard (its table of U+FFFD for maximal subparts): never
// a NUL, a surrogate or a value past U+10FFFF.
TEST(CodePages, Utf8AsTheStandardDecodesIt)
{
    const std::pair<std::string, std::u32string> rows[] = {
        {"\x7f", U"\u007f"},
        {"\xc2\x80", U"\u0080"},
        {"\xdf\xbf", U"\u07ff"},
        {"\xe0\xa0\x80", U"\u0800"},
        {"\xed\x9f\xbf", U"\ud7ff"},
        {"\xee\x80\x80", U"\ue000"},
        {"\xef\xbf\xbf", U"\uffff"},
        {"\xf0\x90\x80\x80", U"\U00010000"},
        {"\xf4\x8f\xbf\xbf", U"\U0010ffff"},
        {"\xc0\x80", U"\ufffd\ufffd"},  // an overlong NUL
        {"\xc1\xbf", U"\ufffd\ufffd"},
        {"\xe0\x80\x80", U"\ufffd\ufffd\ufffd"},  // an overlong NUL in three bytes
        {"\xe0\x9f\xbf", U"\ufffd\ufffd\ufffd"},
        {"\xf0\x80\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"},
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},  // a surrogate
        {"\xed\xbf\xbf", U"\ufffd\ufffd\ufffd"},
        {"\xf4\x90\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"},  // past U+10FFFF
        {"\xf5\x80\x80\x80", U"\ufffd\ufffd\ufffd\ufffd"},
        {"\xf7\xbf\xbf\xbf", U"\ufffd\ufffd\ufffd\ufffd"},
        {"\xff", U"\ufffd"},
        {"\xe1\x80", U"\ufffd"},  // cut short: one for the part that began well
        {"\xe1\x80z", U"\ufffdz"},
        {"\xf1\x80\x80\xe1\x80\xc2", U"\ufffd\ufffd\ufffd"},
        {std::string("a\xf1\x80\x80\xe1\x80\xc2") + "b", U"a\ufffd\ufffd\ufffdb"},
    };
    for (const auto& [text, decoded] : rows) {
        EXPECT_EQ(decodedWhole(text), decoded) << testing::PrintToString(text);
    }
}

}  // namespace
