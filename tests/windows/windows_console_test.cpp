// The Windows build in a real console: Wine maps its console onto a
// pseudo-terminal when no standard stream is redirected. What arrives is
// the console's screen repainted, read here through a screen model. Run by
// ./check windows (BITLAB_WINDOWS_BUILD names the build); skipped otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.hpp"
#include "support/run_program.hpp"
#include "support/screen_model.hpp"

namespace {

using bitlab::test::PtyOptions;
using bitlab::test::PtySession;
using bitlab::test::ScreenModel;

const char* const kWine = "/usr/bin/wine";
// How long a wait for what the console shows may take before it counts as
// failed: each wait ends as soon as the screen shows it, but Wine's start
// on two busy cores once took more than 20 s.
constexpr double kLongestWait = 90.0;

// One .exe in a Wine console on a pseudo-terminal, and its screen.
class WineConsole {
public:
    explicit WineConsole(const std::string& program, std::vector<std::string> arguments = {},
                         std::vector<std::string> environment = {})
        : session_(kWine, PtyOptions{.environment = std::move(environment),
                                     .arguments = withProgram(program, std::move(arguments))})
    {
    }

    // Until the screen shows `text` (its trailing blanks aside: the screen's
    // lines have none); false on timeout.
    bool waitForText(std::string text, double timeoutSeconds = kLongestWait)
    {
        text.erase(text.find_last_not_of(' ') + 1);
        const auto polls = static_cast<int>(timeoutSeconds / 0.05);
        for (int poll = 0; poll < polls; ++poll) {
            update();
            if (screen_.text().find(text) != std::string::npos) {
                return true;
            }
            session_.collect(0.05);
        }
        update();
        return false;
    }
    // Wine's console switches the terminal to raw mode once it is up: keys
    // typed before that are echoed by the terminal itself.
    bool waitUntilReady() { return session_.waitForKeyMode(kLongestWait); }
    void type(const std::string& keys) { session_.type(keys); }
    bool waitExit() { return session_.waitExit(kLongestWait); }
    int status() const { return session_.status(); }
    bool running() { return session_.running(); }
    const ScreenModel& screen()
    {
        update();
        return screen_;
    }

private:
    static std::vector<std::string> withProgram(const std::string& program, std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), bitlab::test::realProgramPath(program));
        return arguments;
    }

    void update()
    {
        screen_.feed(session_.output().substr(fed_));
        fed_ = session_.output().size();
    }

    PtySession session_;
    ScreenModel screen_{40, 120};
    std::size_t fed_ = 0;
};

class WindowsConsole : public testing::Test {
protected:
    void SetUp() override
    {
        if (bitlab::test::windowsBuild() == nullptr) {
            GTEST_SKIP() << "needs the Windows build under Wine (./check windows)";
        }
        if (::access(kWine, X_OK) != 0) {
            GTEST_SKIP() << "needs " << kWine;
        }
    }
};

TEST_F(WindowsConsole, ShowwordReadsANumberShowsItsBitsAndPausesForOneKey)
{
    WineConsole console("showword");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText("Enter an unsigned integer: ")) << console.screen().text();
    console.type("5\r");
    ASSERT_TRUE(console.waitForText("         5 = 00000000 00000000 00000000 00000101")) << console.screen().text();
    ASSERT_TRUE(console.waitForText("Press any key to continue . . .")) << console.screen().text();
    EXPECT_TRUE(console.running()) << "the pause waits for a key";
    console.type("x");
    ASSERT_TRUE(console.waitExit());
    EXPECT_EQ(console.status(), 0);
}

// The suite's own words in Bulgarian where LANGUAGE asks for them: --help
// written to the console as its own characters, a refusal amid the output
// in the console's code page; the program's own prompt as it is.
TEST_F(WindowsConsole, MessagesComeInBulgarianWhereTheLocaleAsks)
{
    {
        WineConsole console("showword", {"--help"}, {"LANGUAGE=bg"});
        ASSERT_TRUE(console.waitForText("Употреба: showword [ОПЦИЯ]")) << console.screen().text();
        ASSERT_TRUE(console.waitExit());
        EXPECT_EQ(console.status(), 0);
    }
    WineConsole console("showword", {}, {"LANGUAGE=bg"});
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText("Enter an unsigned integer: ")) << console.screen().text();
    console.type("abc\r");
    ASSERT_TRUE(console.waitForText("Това не е цяло число без знак от 0 до 4294967295.")) << console.screen().text();
    ASSERT_TRUE(console.waitForText("Press any key to continue . . .")) << console.screen().text();
    console.type("x");
    ASSERT_TRUE(console.waitExit());
}

TEST_F(WindowsConsole, Spin32ExitsWithThePressedKeysCode)
{
    WineConsole console("spin32");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText("Please enter a integer number: ")) << console.screen().text();
    console.type("7\r");
    ASSERT_TRUE(console.waitForText("enter 1: ")) << console.screen().text();
    console.type("0\r");
    ASSERT_TRUE(console.waitForText("Y/N: ")) << console.screen().text();
    console.type("N\r");
    ASSERT_TRUE(console.waitForText("Y/N: N")) << console.screen().text();
    console.type("A");  // the final key wait writes nothing
    ASSERT_TRUE(console.waitExit());
    EXPECT_EQ(console.status(), 65) << "the code of 'A'";
}

TEST_F(WindowsConsole, Spin8EndsOnATypedCyrillicEn)
{
    WineConsole console("spin8");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText("from 0 to 255: ")) << console.screen().text();
    console.type("5\r");
    ASSERT_TRUE(console.waitForText("enter 1: ")) << console.screen().text();
    console.type("0\r");
    ASSERT_TRUE(console.waitForText("Y/N: ")) << console.screen().text();
    console.type("\xd0\xbd\r");  // н, Windows-1251 237: the answer no
    ASSERT_TRUE(console.waitForText("Y/N: \xd0\xbd")) << console.screen().text();
    console.type("k");
    ASSERT_TRUE(console.waitExit()) << "the loop did not end: " << console.screen().text();
    EXPECT_EQ(console.status(), 0);
}

// The stream holds a line until it ends, printf writes at once: the
// stream's label still comes before printf's digits.
TEST_F(WindowsConsole, TrickmenuKeepsTheOrderOfTheStreamAndPrintf)
{
    WineConsole console("trickmenu");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText(" Choice: ")) << console.screen().text();
    console.type("4\r");
    ASSERT_TRUE(console.waitForText("Enter a number")) << console.screen().text();
    console.type("5\r");
    ASSERT_TRUE(console.waitForText("The binary representation of the number is 00000000000000000000000000000101"))
        << console.screen().text();
    console.type("8\r");
    ASSERT_TRUE(console.waitExit());
    EXPECT_EQ(console.status(), 1);
}

TEST_F(WindowsConsole, DivstepsShowsCyrillicColoursAndItsTitle)
{
    WineConsole console("divsteps");
    ASSERT_TRUE(console.waitUntilReady());
    // "Въведете десетично число - до 9 цифри: "
    ASSERT_TRUE(console.waitForText("\xd0\x92\xd1\x8a\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb5\xd1\x82\xd0\xb5 "
                                    "\xd0\xb4\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe"))
        << console.screen().text();
    // "Програма за преобразуване на цяло десетично число в двоично."
    EXPECT_EQ(
        console.screen().title(),
        "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb3\xd1\x80\xd0\xb0\xd0\xbc\xd0\xb0 \xd0\xb7\xd0\xb0 "
        "\xd0\xbf\xd1\x80\xd0\xb5\xd0\xbe\xd0\xb1\xd1\x80\xd0\xb0\xd0\xb7\xd1\x83\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xb5 "
        "\xd0\xbd\xd0\xb0 \xd1\x86\xd1\x8f\xd0\xbb\xd0\xbe "
        "\xd0\xb4\xd0\xb5\xd1\x81\xd0\xb5\xd1\x82\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe "
        "\xd1\x87\xd0\xb8\xd1\x81\xd0\xbb\xd0\xbe \xd0\xb2 "
        "\xd0\xb4\xd0\xb2\xd0\xbe\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe.");
    EXPECT_TRUE(console.screen().drewInForeground(91)) << "attribute 12: bright red";
    EXPECT_TRUE(console.screen().drewInForeground(93)) << "attribute 14: yellow";
    console.type("5\r");
    ASSERT_TRUE(console.waitForText("Y/N: ")) << console.screen().text();
    console.type("N\r");
    ASSERT_TRUE(console.waitForText("Press any key")) << console.screen().text();
    console.type("k");
    ASSERT_TRUE(console.waitExit());
    EXPECT_EQ(console.status(), 0);
}

// Standard output on a full disk (under Wine, /dev/full): the same status
// and line as on the other platforms, never a run that looks like a success.
TEST_F(WindowsConsole, FailedOutputEndsWithStatus74AndOneLine)
{
    for (const auto& [program, input] :
         {std::pair<std::string, std::string>{"showword", "5\n"}, {"groupfmt", "255 0\n"}, {"trickmenu", "1 3 8\n"}}) {
        const auto run = bitlab::test::runProgram(bitlab::test::realProgramPath(program), input,
                                                  {.timeoutSeconds = 30, .outputTo = "/dev/full"});
        ASSERT_FALSE(run.timedOut) << program;
        EXPECT_EQ(run.exitStatus, 74) << program << ": EX_IOERR, not a success";
        const std::string start = program + ": cannot write the output: ";
        EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

// Not tested here: that the console's colours and title come back at the
// end. Wine's console writes an empty title and a reset of the colours
// itself when it closes, so the program's own give-back cannot be told
// apart from it.

TEST_F(WindowsConsole, ReflectWaitsForAKeyForMoreRows)
{
    WineConsole console("reflect");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText("Please enter a 2-digit integer number: ")) << console.screen().text();
    console.type("2\r");
    ASSERT_TRUE(console.waitForText("Press key for more")) << console.screen().text();
    EXPECT_TRUE(console.running());
    EXPECT_EQ(console.screen().text().find("     1  00000000 00000001"), std::string::npos)
        << "row 1 waits for the key";
    console.type(" ");
    ASSERT_TRUE(console.waitForText("     2  00000000 00000010   00000000 00000011   2")) << console.screen().text();
    console.type(" ");  // the key wait after the table
    ASSERT_TRUE(console.waitExit()) << console.screen().text();
}

// bitlab.exe's menu in a console: a program chosen by name runs, and the
// menu comes back after it, until q.
const std::string kMenuQuestion = "Program number or name (? lists them, q leaves): ";

TEST_F(WindowsConsole, BitlabMenuStartsAProgramAndComesBackAfterIt)
{
    WineConsole console("bitlab");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText(" 1 showword")) << console.screen().text();
    ASSERT_TRUE(console.waitForText(kMenuQuestion)) << console.screen().text();
    console.type("showword\r");
    ASSERT_TRUE(console.waitForText("Enter an unsigned integer: ")) << console.screen().text();
    console.type("5\r");
    ASSERT_TRUE(console.waitForText("Press any key to continue . . .")) << console.screen().text();
    console.type("x");
    ASSERT_TRUE(console.waitForText("Press any key to continue . . .\n\n" + kMenuQuestion)) << console.screen().text();
    console.type("q\r");
    ASSERT_TRUE(console.waitExit()) << console.screen().text();
    EXPECT_EQ(console.status(), 0);
}

// Ctrl+C stops the program the menu started (the console's handler gives
// the console back and ends it with the status of a Ctrl+C), not the
// menu, which says so. (Under Wine the line typed next is not the menu's:
// the screen shows it echoed where the stopped program read, so the test
// ends here.)
TEST_F(WindowsConsole, BitlabMenuSaysCtrlCStoppedTheProgramAndGoesOn)
{
    WineConsole console("bitlab");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText(kMenuQuestion)) << console.screen().text();
    console.type("1\r");
    ASSERT_TRUE(console.waitForText(kMenuQuestion + "1\nEnter an unsigned integer: ")) << console.screen().text();
    console.type("\x03");
    ASSERT_TRUE(console.waitForText("showword was stopped by Ctrl+C.\n" + kMenuQuestion)) << console.screen().text();
    EXPECT_TRUE(console.running()) << "the menu goes on";
}

// Ctrl+C at the menu's question ends the menu as it ends a program: the
// status of a Ctrl+C, STATUS_CONTROL_C_EXIT (0xC000013A), of which Wine's
// process leaves the low byte.
TEST_F(WindowsConsole, BitlabMenuEndsOnCtrlCAtItsQuestion)
{
    WineConsole console("bitlab");
    ASSERT_TRUE(console.waitUntilReady());
    ASSERT_TRUE(console.waitForText(kMenuQuestion)) << console.screen().text();
    console.type("\x03");
    ASSERT_TRUE(console.waitExit()) << console.screen().text();
    EXPECT_EQ(console.status(), 0x3a);
}

// bitlab.exe from a folder whose name has a blank, as under C:\Program
// Files: the program it starts gets its own path and every argument whole,
// blanks, quotes and backslashes included.
TEST_F(WindowsConsole, BitlabStartsProgramsWithTheirArgumentsWholeFromAFolderWithABlank)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("bitlab with blank " + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path built = fs::path(bitlab::test::realProgramPath("bitlab")).parent_path();
    for (const char* program : {"bitlab.exe", "showword.exe"}) {
        fs::copy_file(built / program, folder / program);
    }
    const std::string bitlab = (folder / "bitlab.exe").string();

    const auto version = bitlab::test::runProgram(bitlab, "", {.arguments = {"showword", "--version"}});
    EXPECT_EQ(version.exitStatus, 0) << version.err;
    EXPECT_EQ(bitlab::test::withoutCarriageReturns(version.out), "showword (bitlab) " BITLAB_VERSION "\n");

    const auto run = bitlab::test::runProgram(bitlab, "5\n", {.arguments = {"showword"}});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("5 = 00000000 00000000 00000000 00000101"), std::string::npos) << run.out;

    for (const std::string argument : {"a b", "say \"hi\"", "C:\\end\\", "a\\\"b", ""}) {
        const auto refused = bitlab::test::runProgram(bitlab, "", {.arguments = {"showword", argument}});
        EXPECT_EQ(refused.exitStatus, 2) << argument;
        EXPECT_EQ(bitlab::test::withoutCarriageReturns(refused.err),
                  "showword: extra operand '" + argument + "'\nTry 'showword --help' for more information.\n")
            << "one argument, whole: " << argument;
    }
    fs::remove_all(folder);
}

}  // namespace
