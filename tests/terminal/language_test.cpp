// The project's own words in the user's language: Bulgarian where the
// locale of messages asks for it (as gettext decides it), English
// otherwise; in the character set the user reads, and amid a program's
// output in the console's code page. The program's own texts stay as they
// are. The Bulgarian is written here as the translation has it; the bytes
// of other character sets come from the C library's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "support/build_tree.hpp"
#include "support/locales.hpp"
#include "support/pty_session.hpp"
#include "support/run_program.hpp"

namespace {

using bitlab::test::PtyOptions;
using bitlab::test::PtySession;
using bitlab::test::realProgramPath;
using bitlab::test::runProgram;

// UTF-8 text in `charset`, as iconv converts it.
std::string inCharset(const char* charset, const std::string& utf8)
{
    const iconv_t converter = ::iconv_open(charset, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv does not know " << charset;
        return {};
    }
    std::string in = utf8;
    std::string out(utf8.size() * 4, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t fromLeft = in.size();
    std::size_t toLeft = out.size();
    if (::iconv(converter, &from, &fromLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        ADD_FAILURE() << "iconv cannot write the text in " << charset;
    }
    ::iconv_close(converter);
    out.resize(out.size() - toLeft);
    return out;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

const std::string kUsageBg = "Употреба: showword [ОПЦИЯ]";
const std::string kUsageEn = "Usage: showword [OPTION]";
const std::string kNotAnUnsignedBg = "Това не е цяло число без знак от 0 до 4294967295.";

// The locale tests' own locales (bg_BG.UTF-8, ru_RU.KOI8-R), or a skip
// that says why they are not there (a failure under CI).
#define NEED_MADE_LOCALES(locales)                         \
    const auto& locales = bitlab::test::cyrillicLocales(); \
    if ((locales).path.empty()) {                          \
        if (bitlab::test::underCi()) {                     \
            FAIL() << (locales).problem;                   \
        }                                                  \
        GTEST_SKIP() << (locales).problem;                 \
    }

struct LanguageCase {
    const char* label;
    std::vector<std::string> environment;  // over a harness that sets LC_MESSAGES=C
    bool bulgarian;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.label;
}

const LanguageCase kLanguageCases[] = {
    {"LANG", {"LANG=bg_BG.UTF-8", "LC_MESSAGES="}, true},
    {"LC_ALL_over_LANG", {"LC_ALL=bg_BG.UTF-8", "LANG=en_US.UTF-8", "LC_MESSAGES="}, true},
    {"LC_MESSAGES_over_LANG", {"LANG=en_US.UTF-8", "LC_MESSAGES=bg_BG.UTF-8"}, true},
    {"LANGUAGE_in_C_UTF_8", {"LANG=C.UTF-8", "LC_MESSAGES=", "LANGUAGE=bg"}, true},
    {"LANGUAGE_past_one_not_kept", {"LANG=de_DE.UTF-8", "LC_MESSAGES=", "LANGUAGE=fr:bg_BG"}, true},
    {"LANGUAGE_English_first", {"LANG=bg_BG.UTF-8", "LC_MESSAGES=", "LANGUAGE=en:bg"}, false},
    {"LANGUAGE_in_C", {"LANG=C", "LC_MESSAGES=", "LANGUAGE=bg"}, false},
    {"LANGUAGE_in_POSIX", {"LC_ALL=POSIX", "LANGUAGE=bg"}, false},
    {"LANGUAGE_without_a_locale", {"LANG=", "LC_MESSAGES=", "LANGUAGE=bg"}, false},
    {"LC_ALL_C_over_LANG", {"LC_ALL=C", "LANG=bg_BG.UTF-8"}, false},
    {"English_locale", {"LANG=en_US.UTF-8", "LC_MESSAGES="}, false},
};

class MessagesLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(MessagesLanguage, DecidesTheHelpAndTheRefusal)
{
    const LanguageCase& c = GetParam();
    const auto help = runProgram(realProgramPath("showword"), "",
                                 {.timeoutSeconds = 5, .arguments = {"--help"}, .environment = c.environment});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(firstLine(help.out), c.bulgarian ? kUsageBg : kUsageEn);
    const auto refused = runProgram(realProgramPath("showword"), "",
                                    {.timeoutSeconds = 5, .arguments = {"--bogus"}, .environment = c.environment});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.err, c.bulgarian ? "showword: неразпозната опция '--bogus'\n"
                                         "Опитайте 'showword --help' за повече информация.\n"
                                       : "showword: unrecognized option '--bogus'\n"
                                         "Try 'showword --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(Locales, MessagesLanguage, testing::ValuesIn(kLanguageCases),
                         [](const testing::TestParamInfo<LanguageCase>& param) { return param.param.label; });

// Bulgarian in a locale of KOI8-R: --help and standard error in its bytes.
TEST(MessagesInBulgarian, ComeInTheLocalesCharacterSet)
{
    NEED_MADE_LOCALES(locales);
    const std::vector<std::string> environment = {"LC_ALL=ru_RU.KOI8-R", "LOCPATH=" + locales.path, "LANGUAGE=bg"};
    const auto help = runProgram(realProgramPath("showword"), "",
                                 {.timeoutSeconds = 5, .arguments = {"--help"}, .environment = environment});
    EXPECT_EQ(firstLine(help.out), inCharset("KOI8-R", kUsageBg));
    const auto refused = runProgram(realProgramPath("showword"), "",
                                    {.timeoutSeconds = 5, .arguments = {"--", "x"}, .environment = environment});
    EXPECT_EQ(refused.err, inCharset("KOI8-R", "showword: излишен операнд 'x'\n"
                                               "Опитайте 'showword --help' за повече информация.\n"));
}

// Amid the program's output a message is in the console's code page, as
// the rest of the output: 866 for showword into a file or a pipe. The
// program's own prompt and the console's pause stay English.
TEST(MessagesInBulgarian, AmidTheOutputAreInTheConsolesCodePage)
{
    const auto run = runProgram(realProgramPath("showword"), "abc\n",
                                {.timeoutSeconds = 5, .environment = {"LANG=bg_BG.UTF-8", "LC_MESSAGES="}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out.rfind("Enter an unsigned integer: ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find(inCharset("CP866", kNotAnUnsignedBg) + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Press any key to continue . . . "), std::string::npos);
}

// On a terminal in a Bulgarian locale the message shows as the letters it
// is, in the terminal's UTF-8.
TEST(MessagesInBulgarian, ShowOnTheTerminal)
{
    NEED_MADE_LOCALES(locales);
    PtyOptions options;
    options.lang = "bg_BG.UTF-8";
    options.locPath = locales.path;
    PtySession session(realProgramPath("showword"), options);
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
    session.type("abc\r");
    ASSERT_TRUE(session.waitFor(kNotAnUnsignedBg + "\r\n")) << session.output();
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());
}

// The bitlab menu in Bulgarian: its heading, its question and what it says
// of a name that is no program.
TEST(MessagesInBulgarian, TheMenuAsksInBulgarian)
{
    PtyOptions options;
    options.environment = {"LANGUAGE=bg"};
    PtySession session(realProgramPath("bitlab"), options);
    const std::string question = "Номер или име на програма (? ги изброява, q излиза): ";
    ASSERT_TRUE(session.waitFor(question));
    const std::string count = std::to_string(bitlab::test::catalogPrograms().size());
    EXPECT_NE(session.output().find("bitlab: " + count + "-те програми (bitlab --help казва какво показва всяка)"),
              std::string::npos)
        << session.output();
    const std::size_t asked = session.output().size();
    session.type("xyz\r");
    ASSERT_TRUE(
        session.waitFor("Няма програма xyz: въведете номер от 1 до " + count + " или име на програма.", 10, asked));
    ASSERT_TRUE(session.waitFor(question, 10, asked));
    session.type("q\r");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

}  // namespace
