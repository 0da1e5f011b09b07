// The terminal's character set and the conversions to and from it. The
// expected bytes are those of each codeset's character table.
#include <gtest/gtest.h>

#include <string>

#include "glyphs.hpp"
#include "terminal_encoding.hpp"

namespace {

using console::appendForTerminal;
using console::typedAsUtf8;

// An encoding whose converters are closed again at the end of the test.
struct Opened {
    console::TerminalEncoding encoding;
    explicit Opened(const char* codeset) : encoding(console::openTerminalEncoding(codeset)) {}
    ~Opened()
    {
        for (const iconv_t converter : {encoding.toTerminal, encoding.fromTerminal}) {
            if (converter != reinterpret_cast<iconv_t>(-1)) {
                ::iconv_close(converter);
            }
        }
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

struct Shown {
    const char* codeset;
    char32_t character;
    std::string bytes;
};

void PrintTo(const Shown& c, std::ostream* os)
{
    *os << c.codeset << " U+" << std::hex << static_cast<unsigned>(c.character);
}

class ForTheTerminal : public testing::TestWithParam<Shown> {};

TEST_P(ForTheTerminal, OneCharacter)
{
    const Shown& c = GetParam();
    std::string out;
    appendForTerminal(Opened(c.codeset).encoding, out, c.character);
    EXPECT_EQ(out, c.bytes);
}

// н Н ё, the box ░ (code page 866's byte B0), the console's glyph ☺ for the
// control byte 1, and a character none of them has.
INSTANTIATE_TEST_SUITE_P(
    Codesets, ForTheTerminal,
    testing::Values(Shown{"UTF-8", U'н', "\xd0\xbd"}, Shown{"UTF-8", U'☺', "\xe2\x98\xba"},
                    Shown{"ANSI_X3.4-1968", U'н', "\xd0\xbd"}, Shown{"ANSI_X3.4-1968", U'░', "\xe2\x96\x91"},
                    Shown{"KOI8-R", U'н', "\xce"}, Shown{"KOI8-R", U'Н', "\xee"}, Shown{"KOI8-R", U'ё', "\xa3"},
                    Shown{"KOI8-R", U'░', "\x90"}, Shown{"KOI8-R", U'☺', "?"}, Shown{"KOI8-R", U'A', "A"},
                    Shown{"ISO-8859-5", U'н', "\xdd"}, Shown{"ISO-8859-5", U'Н', "\xbd"},
                    Shown{"ISO-8859-5", U'ё', "\xf1"}, Shown{"ISO-8859-5", U'░', "?"}, Shown{"CP1251", U'н', "\xed"},
                    Shown{"CP1251", U'ё', "\xb8"}, Shown{"CP1251", U'№', "\xb9"}, Shown{"CP1251", U'░', "?"},
                    Shown{"CP866", U'н', "\xad"}, Shown{"CP866", U'Н', "\x8d"}, Shown{"CP866", U'░', "\xb0"},
                    Shown{"KOI8-R", U'\u4e00', "?"}, Shown{"NO-SUCH-CODESET", U'н', "?"},
                    Shown{"NO-SUCH-CODESET", U'x', "x"}));

struct Typed {
    const char* codeset;
    std::string bytes;
    std::string utf8;
    std::size_t used;
};

void PrintTo(const Typed& c, std::ostream* os)
{
    *os << c.codeset << " " << c.bytes.size() << " bytes";
}

class FromTheTerminal : public testing::TestWithParam<Typed> {};

TEST_P(FromTheTerminal, AsUtf8)
{
    const Typed& c = GetParam();
    std::string utf8;
    EXPECT_EQ(typedAsUtf8(Opened(c.codeset).encoding, c.bytes.data(), c.bytes.size(), utf8), c.used);
    EXPECT_EQ(utf8, c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Codesets, FromTheTerminal,
                         testing::Values(Typed{"UTF-8", "a\xd0\xbd", "a\xd0\xbd", 3},
                                         Typed{"UTF-8", "a\xd0", "a", 1},  // the rest of н comes later
                                         Typed{"KOI8-R", "\xce\xee x", "\xd0\xbd\xd0\x9d x", 4},
                                         Typed{"ISO-8859-5", "\xdd\xbd", "\xd0\xbd\xd0\x9d", 2},
                                         Typed{"CP866", "\xad", "\xd0\xbd", 1},
                                         Typed{"NO-SUCH-CODESET", "\xce!", "\xef\xbf\xbd!", 2}));

TEST(TerminalEncoding, TheCLocaleIsTakenForUtf8)
{
    EXPECT_TRUE(Opened("ANSI_X3.4-1968").encoding.utf8);
    EXPECT_TRUE(Opened("utf8").encoding.utf8);
    EXPECT_FALSE(Opened("KOI8-R").encoding.utf8);
}

// Every byte the console shows in 1251 and 866 reaches a KOI8-R terminal as
// one byte: the same columns as on the console.
TEST(TerminalEncoding, EveryConsoleByteIsOneKoi8rByte)
{
    const Opened opened("KOI8-R");
    const auto& koi8 = opened.encoding;
    for (const unsigned codePage : {1251u, 866u}) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            std::string out;
            appendForTerminal(koi8, out, console::shownByConsole(static_cast<unsigned char>(byte), codePage));
            EXPECT_EQ(out.size(), 1u) << "byte " << byte << " in " << codePage;
        }
    }
}

}  // namespace
