// Cyrillic on terminals in the locales people run them in: UTF-8, the C
// locale (taken for UTF-8), KOI8-R and ISO-8859-5. The expected bytes are those of
// the character tables: divsteps' text and title as the terminal's own
// encoding has them, and a typed н in that encoding ending spin8's loop.
#include <gtest/gtest.h>

#include <string>

#include "support/build_tree.hpp"
#include "support/locales.hpp"
#include "support/pty_session.hpp"
#include "support/run_program.hpp"

namespace {

using bitlab::test::consoleProbePath;
using bitlab::test::PtyOptions;
using bitlab::test::PtySession;
using bitlab::test::realProgramPath;

// The expected texts are raw bytes written out per row, not converted at run time, so a wrong
// conversion in the program cannot be hidden by the same mistake in the test.
struct LocaleCase {
    const char* label;
    const char* lcAll;
    bool made;              // a locale the tests make (LOCPATH)
    std::string prompt;     // "Въведете десетично" in the terminal's encoding
    std::string titleWord;  // "Програма"
    std::string en;         // н
};

// googletest finds this by argument type and prints the label in failures instead of the struct's
// contents.
void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.label;
}

const std::string kPromptUtf8 = "\xd0\x92\xd1\x8a\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb5\xd1\x82\xd0\xb5 "
                                "\xd0\xb4\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe";
const std::string kTitleWordUtf8 = "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb3\xd1\x80\xd0\xb0\xd0\xbc\xd0\xb0";

// The rows copy the two UTF-8 strings, so those must stay defined above: within one file such
// objects are initialized in the order they are written. The C row expects the same bytes as the
// UTF-8 row.
const LocaleCase kLocales[] = {
    {"UTF_8", "C.UTF-8", false, kPromptUtf8, kTitleWordUtf8, "\xd0\xbd"},
    {"C", "C", false, kPromptUtf8, kTitleWordUtf8, "\xd0\xbd"},
    {"KOI8_R", "ru_RU.KOI8-R", true, "\xf7\xdf\xd7\xc5\xc4\xc5\xd4\xc5 \xc4\xc5\xd3\xc5\xd4\xc9\xde\xce\xcf",
     "\xf0\xd2\xcf\xc7\xd2\xc1\xcd\xc1", "\xce"},
    {"ISO_8859_5", "ru_RU.ISO-8859-5", true, "\xb2\xea\xd2\xd5\xd4\xd5\xe2\xd5 \xd4\xd5\xe1\xd5\xe2\xd8\xe7\xdd\xde",
     "\xbf\xe0\xde\xd3\xe0\xd0\xdc\xd0", "\xdd"},
};

// SetUp fills options before each test body, so a body only has to pass them on to its session.
class InLocale : public testing::TestWithParam<LocaleCase> {
protected:
    PtyOptions options;

    void SetUp() override
    {
        const LocaleCase& c = GetParam();
        options.lcAll = c.lcAll;
        if (!c.made) {
            return;
        }
        const auto& locales = bitlab::test::cyrillicLocales();
        if (locales.path.empty()) {
            // A locale that could not be made fails the test under CI and skips it elsewhere. Both
            // macros return from SetUp, and googletest then leaves out the test body.
            if (bitlab::test::underCi()) {
                FAIL() << locales.problem;
            }
            GTEST_SKIP() << locales.problem;
        }
        options.locPath = locales.path;
    }
};

TEST_P(InLocale, DivstepsShowsItsTextAndTitleInTheTerminalsEncoding)
{
    const LocaleCase& c = GetParam();
    PtySession session(realProgramPath("divsteps"), options);
    ASSERT_TRUE(session.waitFor(c.prompt)) << "the prompt in the terminal's encoding";
    EXPECT_NE(session.output().find("\x1b]2;" + c.titleWord + " "), std::string::npos)
        << "the title, set in every locale";
    session.type("5\r");
    ASSERT_TRUE(session.waitFor("Y/N: "));
    session.type("n\r");
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
    // Checked after the exit, so it covers the whole output.
    EXPECT_EQ(session.output().find("\xc2\xfa\xe2\xe5\xe4\xe5\xf2\xe5"), std::string::npos)
        << "no raw Windows-1251 text (\"Въведете\")";
}

TEST_P(InLocale, TypedEnEndsSpin8)
{
    const LocaleCase& c = GetParam();
    PtySession session(realProgramPath("spin8"), options);
    ASSERT_TRUE(session.waitFor("from 0 to 255: "));
    session.type("5\r");
    ASSERT_TRUE(session.waitFor("right enter 1: "));
    session.type("0\r");
    ASSERT_TRUE(session.waitFor("Enter Y/N: "));
    session.type(c.en + "\r");
    ASSERT_TRUE(session.waitForKeyMode()) << "the final key wait, after the loop";
    // The search starts at the first "Enter Y/N: ", which the wait above has already found.
    // Another round of the loop would ask "right enter 1: " after that point.
    EXPECT_EQ(session.output().find("right enter 1: ", session.output().find("Enter Y/N: ")), std::string::npos)
        << "the loop went on";
    session.type("q");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

TEST_P(InLocale, TypedEnAtAKeyWaitIsItsWindows1251Code)
{
    const LocaleCase& c = GetParam();
    // A copy of the fixture's options, so that the probe runs in the same locale with its argument
    // added.
    PtyOptions probe = options;
    probe.arguments = {"getch"};
    PtySession session(consoleProbePath(), probe);
    ASSERT_TRUE(session.waitForKeyMode());
    session.type(c.en);
    // 237 is 0xED, н in Windows-1251. The typed bytes differ by row: D0 BD in UTF-8, CE (206) in
    // KOI8-R, DD (221) in ISO-8859-5, and each has to arrive as the one code 237.
    ASSERT_TRUE(session.waitFor("key:237\r\n"));
    ASSERT_TRUE(session.waitExit());
}

INSTANTIATE_TEST_SUITE_P(Locales, InLocale, testing::ValuesIn(kLocales),
                         [](const testing::TestParamInfo<LocaleCase>& param) {
                             // Test names may hold only letters, digits and underscores, hence
                             // labels such as UTF_8 beside the locale name C.UTF-8.
                             return std::string(param.param.label);
                         });

}  // namespace
