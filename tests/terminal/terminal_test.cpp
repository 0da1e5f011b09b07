// The real console layer on a pseudo-terminal, as a user meets it: key waits
// read the terminal, output is shown as the Windows console shows it, and
// the terminal is given back as it was at every end.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "support/build_tree.hpp"
#include "support/pty_session.hpp"
#include "support/run_program.hpp"
#include "support/screen_model.hpp"

namespace {

using bitlab::test::consoleProbePath;
using bitlab::test::PtyOptions;
using bitlab::test::PtySession;
using bitlab::test::realProgramPath;
using bitlab::test::runProgram;

const std::string kProbe = consoleProbePath();

// Each argument is one step the probe carries out in the order given, such as getch or sleep:300.
// A byte that must not be typed into the argument itself is spelled as an escape with a doubled
// backslash, so the probe and not the C++ compiler turns it into a byte.
PtyOptions probe(std::vector<std::string> steps)
{
    PtyOptions options;
    options.arguments = std::move(steps);
    return options;
}

// Looks through the whole text from its start. A test that needs something to come after a certain
// moment must cut the output there first, or an earlier copy of the same bytes will satisfy it.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// --- key waits --------------------------------------------------------------

TEST(KeyWait, PauseWaitsForAKeyAndIgnoresStandardInput)
{
    // The number is answered from standard input while the pause must read the terminal. The
    // second line is bait: a pause that read standard input would find it and end without a key.
    const PtyOptions options{.standardInput = std::string("5\nleft over in standard input\n")};
    PtySession session(realProgramPath("showword"), options);
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    // The prompt alone does not prove that the wait has begun. Without this step the check that
    // the program still runs could pass simply because it had not reached the wait yet.
    ASSERT_TRUE(session.waitForKeyMode()) << "the pause reads the terminal";
    EXPECT_TRUE(session.running()) << "the pause ended without a key";
    session.type("x");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
    const std::string out = session.output();
    // The prompt ends in a blank, so the last three bytes are that blank and the line end; an
    // echoed key would make them "x\r\n". The subtraction needs at least three bytes of output,
    // which the prompt waited for above guarantees.
    EXPECT_EQ(out.substr(out.size() - 3), " \r\n") << "a line end follows the key, which is not echoed";
}

// Keys typed ahead that the program never reads (the rest of a paste, keys
// pressed during a delay) end with it: the shell after it does not get
// them as a command line.
TEST(TypeAhead, WhatTheProgramNeverReadDoesNotReachTheShellAfterIt)
{
    const std::string script = realProgramPath("showword") + "; echo ready; read line; echo \"left:[$line]\"";
    PtySession session("/bin/sh", {.arguments = {"-c", script}});
    // The pause takes the 6, so "\r7\r" stays unread. If it survived the program, the shell's read
    // would get the bare Enter first and print left:[] instead of left:[end].
    session.type("5\r6\r7\r");  // the answer, a key for the pause, and a line nobody asked for
    ASSERT_TRUE(session.waitFor("ready\r\n"));
    // Typed only after "ready", which the shell prints once showword has ended: a line typed
    // earlier would be thrown away together with the unread keys.
    session.type("end\r");
    ASSERT_TRUE(session.waitFor("left:[end]")) << session.output();
    ASSERT_TRUE(session.waitExit());
}

// A terminal that refuses the key mode is no keyboard: the wait returns at
// once, as without a terminal, instead of waiting with echo and line
// editing on.
TEST(KeyWait, ATerminalThatRefusesTheKeyModeIsNoKeyboard)
{
    const std::string refused = bitlab::test::refusedModesLibrary();
    ASSERT_FALSE(refused.empty()) << "the test tools' refused_modes library is not built";
    PtyOptions options = probe({"getch"});
    // The preloaded library comes ahead of AddressSanitizer's runtime, which would otherwise
    // refuse to start; the option turns that check of the link order off.
    options.environment = {"LD_PRELOAD=" + refused, "ASAN_OPTIONS=verify_asan_link_order=0"};
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitFor("key:-1\r\n")) << "the key wait waits on a terminal in its own modes";
    ASSERT_TRUE(session.waitExit());
}

// A terminal resized in the middle of a line (one that keeps its rows, as
// xterm): the prompt's row and the line are written again in the new
// width, and Backspace then takes back what the screen shows. Narrowed,
// the redraw begins at the prompt's row; widened, at the cursor's row,
// which leaves the row above shown twice rather than erase what stands
// above the prompt.
TEST(TypedInput, AResizedTerminalShowsTheLineAgainInItsNewWidth)
{
    PtyOptions options = probe({"text:Sixteen columns:", "readline"});
    options.columns = 60;
    options.rows = 10;
    PtySession session(kProbe, options);
    bitlab::test::ScreenModel screen(10, 60);
    ASSERT_TRUE(session.waitFor("Sixteen columns:"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type(std::string(20, 'a'));
    ASSERT_TRUE(session.waitFor(std::string(20, 'a')));
    screen.feed(bitlab::test::withoutPasteMarking(session.output()));
    std::size_t fed = session.output().size();
    session.resize(30);
    screen.resize(30);
    ASSERT_TRUE(session.waitFor("\r\x1b[JSixteen columns:" + std::string(20, 'a'), 10, fed)) << "shown again";
    session.type("\x7f\x7f\x7f\x7f\x7f");
    ASSERT_TRUE(session.waitForLineRead());
    ASSERT_TRUE(session.waitFor("\x1b[J", 10, session.output().size() - 8));
    session.resize(50);
    ASSERT_TRUE(session.waitFor("\r\x1b[JSixteen columns:" + std::string(15, 'a'), 10, fed + 1));
    // What the screen shows, as xterm keeps it, fed the output of each width.
    const std::string atThirty = session.output().substr(fed, session.output().rfind("\r\x1b[JSixteen") - fed);
    screen.feed(atThirty);
    fed += atThirty.size();
    screen.resize(50);
    session.type("b\r");
    ASSERT_TRUE(session.waitFor("line:" + std::string(15, 'a') + "b\r\n"));
    ASSERT_TRUE(session.waitExit());
    screen.feed(session.output().substr(fed));
    EXPECT_EQ(screen.text(), "Sixteen columns:aaaaaaaaaaaaaa\nSixteen columns:" + std::string(15, 'a') +
                                 "b\nline:" + std::string(15, 'a') + "b\n" + std::string(7, '\n'));
}

// Where the terminal refuses the editor's mode, its driver edits the line
// and a read can end inside a character (Ctrl+D hands over what is typed
// so far): the character's bytes are joined across the reads.
TEST(TypedInput, ACharacterSplitAcrossReadsOfARefusingTerminalArrivesWhole)
{
    const std::string refused = bitlab::test::refusedModesLibrary();
    ASSERT_FALSE(refused.empty()) << "the test tools' refused_modes library is not built";
    PtyOptions options = probe({"readchar"});
    options.environment = {"LD_PRELOAD=" + refused, "ASAN_OPTIONS=verify_asan_link_order=0"};
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitForLineRead());
    session.type("\xd0\x04");  // the first byte of н, handed over as a read of its own
    session.type("\xbd\r");
    ASSERT_TRUE(session.waitFor("char:237\r\n")) << session.output();
    ASSERT_TRUE(session.waitExit());
}

TEST(KeyWait, KeyPressedEarlyIsTakenByTheNextWait)
{
    // The delay makes it likely that the key arrives before any wait is on, so it has to stay
    // queued until getch asks for it. 107 is the code of 'k'.
    PtySession session(kProbe, probe({"sleep:300", "getch"}));
    session.type("k");
    ASSERT_TRUE(session.waitFor("key:107\r\n", 5));
    ASSERT_TRUE(session.waitExit());
}

TEST(KeyWait, TypedCyrillicLetterIsItsWindows1251Code)
{
    // Each letter is two bytes in UTF-8 but must count as one press: D0 BD gives 237 (0xED), D0 9D
    // gives 205 (0xCD). If the wait returned single bytes, the first result would be 208 and the
    // second getch would take the rest of the first letter.
    PtySession session(kProbe, probe({"getch", "getch"}));
    session.type("\xd0\xbd");  // н
    ASSERT_TRUE(session.waitFor("key:237\r\n"));
    session.type("\xd0\x9d");  // Н
    ASSERT_TRUE(session.waitFor("key:205\r\n"));
    ASSERT_TRUE(session.waitExit());
}

TEST(KeyWait, ArrowKeyIsOnePressAndLoneEscapeDoesNotBlock)
{
    PtySession session(kProbe, probe({"getch", "getch", "getch"}));
    // The arrow arrives as three bytes, ESC [ A, and one wait must use them all up. It returns
    // 224, the code with which the Windows console's getch announces an extended key; here the
    // next wait goes straight to the next key typed.
    session.type("\x1b[A");
    ASSERT_TRUE(session.waitFor("key:224\r\n"));
    session.type("q");
    ASSERT_TRUE(session.waitFor("key:113\r\n")) << "no byte of the arrow was left for the next wait";
    // A lone ESC is also the beginning of an arrow's sequence, so the wait can tell them apart
    // only by nothing more arriving. The limit of 2 seconds fails a wait that keeps asking for the
    // rest.
    session.type("\x1b");
    ASSERT_TRUE(session.waitFor("key:27\r\n", 2));
    ASSERT_TRUE(session.waitExit());
}

TEST(KeyWait, EnterIsCarriageReturn)
{
    // A terminal in its usual modes turns the carriage return of Enter into a line feed, which
    // would be 10. The "\r\n" expected after the number is the opposite case: the terminal adds
    // the carriage return to the probe's line feed on output.
    PtySession session(kProbe, probe({"getch"}));
    session.type("\r");
    ASSERT_TRUE(session.waitFor("key:13\r\n"));
}

TEST(TypedInput, CyrillicLineArrivesAsWindows1251)
{
    // Unlike getch this reads a line, so the letter needs Enter after it. The value must also come
    // out unsigned: the same byte as a signed char would be printed as -19.
    PtySession session(kProbe, probe({"readchar"}));
    session.type("\xd0\xbd\r");
    ASSERT_TRUE(session.waitFor("char:237\r\n"));
}

// The editor places the typed line after the prompt: on a terminal 20
// columns wide, a 16-column prompt and ten letters take two rows, and
// Backspace takes letters back across the wrap from where they show.
TEST(TypedInput, BackspaceAcrossTheWrapOfALineTypedAfterAPrompt)
{
    PtyOptions options = probe({"text:Sixteen columns:", "readline"});
    options.columns = 20;
    options.rows = 10;
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitFor("Sixteen columns:"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type("abcdefghij");
    ASSERT_TRUE(session.waitFor("ghij"));
    session.type("\x7f\x7f\x7f\x7f\x7f\x7f\x7fXY\r");
    ASSERT_TRUE(session.waitFor("line:abcXY\r\n"));
    ASSERT_TRUE(session.waitExit());
    bitlab::test::ScreenModel screen(10, 20);
    screen.feed(bitlab::test::withoutPasteMarking(session.output()));
    EXPECT_EQ(screen.text(), "Sixteen columns:abcX\nY\nline:abcXY\n" + std::string(7, '\n'));
}

TEST(KeyWait, ReturnsAtOnceWithoutTerminal)
{
    // With no keyboard getch gives -1 and the pause writes its prompt and a line end without
    // waiting. The timeout turns a wait that blocks into a failure.
    const auto run = runProgram(kProbe, "", {.timeoutSeconds = 5, .arguments = {"getch", "system:pause"}});
    EXPECT_EQ(run.out, "key:-1\nPress any key to continue . . . \n");
}

// --- output as the console shows it ----------------------------------------------

TEST(Output, HighBytesAreCodePage866ThenWindows1251)
{
    // The same two bytes are written before and after the change of code page: E0 and ED are р and
    // э in 866, а and н in 1251. The bar after them ties each match to the end of its step, so a
    // stray byte in between is noticed.
    PtySession session(kProbe, probe({"text:\\xe0\\xed|", "cp:1251", "text:\\xe0\\xed|", "system:chcp 1251"}));
    ASSERT_TRUE(session.waitExit());
    EXPECT_TRUE(contains(session.output(), "\xd1\x80\xd1\x8d|"));  // р э in 866
    EXPECT_TRUE(contains(session.output(), "\xd0\xb0\xd0\xbd|"));  // а н in 1251
    EXPECT_TRUE(contains(session.output(), "Active code page: 1251\r\n"));
}

TEST(Output, ControlBytesAreShownNeverObeyed)
{
    // The NUL has to be spelled as an escape, since a program argument cannot hold one. ESC
    // becomes a left arrow, NUL a blank, 7F a house and 01 a face, while the bell and the tab go
    // through as they are.
    PtySession session(kProbe, probe({"text:A\\x1b[31mB\\x00C\\x7f\\x01\\x07\\t|"}));
    ASSERT_TRUE(session.waitExit());
    EXPECT_TRUE(contains(session.output(), "A\xe2\x86\x90[31mB C\xe2\x8c\x82\xe2\x98\xba\x07\t|"));
    EXPECT_FALSE(contains(session.output(), "\x1b[31m"));
}

TEST(Output, PrintfAndStreamKeepTheirOrder)
{
    // The steps alternate between the two ways of writing. If each had its own buffer, emptied
    // only at the end, the digits would come out grouped, as 13 and 24, instead of 1234.
    PtySession session(kProbe, probe({"text:1", "printf:2", "text:3", "printf:4\\n"}));
    ASSERT_TRUE(session.waitExit());
    EXPECT_TRUE(contains(session.output(), "1234\r\n"));
}

TEST(Output, EachDigitIsOnScreenDuringItsDelay)
{
    PtySession session(realProgramPath("maskshow"));
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
    session.type("4294967295\r");
    // The row takes 32 digits of 100 ms each, about 3.2 seconds. Output held back until the line
    // ended would show its first digit only then, so the limit of one second tells the two apart.
    ASSERT_TRUE(session.waitFor("of 4294967295 = 1", 1.0)) << "the first digit is shown before its 100 ms";
    EXPECT_TRUE(session.running());
    // Every bit of 4294967295 is set, so the finished row is all ones and can be named here in
    // full; finding it this early would mean the delays were skipped.
    EXPECT_FALSE(contains(session.output(), "11111111 11111111 11111111 11111111"))
        << "the row builds up over about 3.2 seconds";
}

TEST(Output, TheCLocaleIsTakenForUtf8)
{
    const PtyOptions options{.lang = "C", .arguments = {"text:\\xe0\\x1b|"}};
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitExit());
    EXPECT_TRUE(contains(session.output(), "\xd1\x80\xe2\x86\x90|")) << "р of code page 866, the glyph of ESC";
}

// --- screen operations ------------------------------------------------------------------

const std::vector<std::string> kScreenSteps = {"system:cls", "system:color FA",
                                               "system:title \\xcf\\xf0\\xee\\xe1\\xe0", "attr:12", "text:z\\n"};

TEST(Screen, SequencesOnATerminal)
{
    // In "color FA" the first digit is the background and the second the text: F gives #f2f2f2
    // through sequence 11, A gives #16c60c through sequence 10. The title is passed as
    // Windows-1251 bytes and must reach the terminal as UTF-8.
    PtySession session(kProbe, probe(kScreenSteps));
    ASSERT_TRUE(session.waitExit());
    const std::string out = session.output();
    EXPECT_TRUE(contains(out, "\x1b[H\x1b[2J\x1b[3J")) << "screen and scrollback cleared";
    EXPECT_TRUE(contains(out, "\x1b]11;#f2f2f2\x1b\\\x1b]10;#16c60c\x1b\\")) << "default colours of the whole window";
    EXPECT_TRUE(contains(out, "\x1b[22;0t\x1b]2;\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb1\xd0\xb0\x07"))
        << "title pushed, then set";
    EXPECT_TRUE(contains(out, "\x1b[0;91;40mz")) << "12: bright red through 91, on black";
    // The empty title comes before the saved one is popped, so a terminal that keeps no stack of
    // titles is still not left with the program's own.
    EXPECT_TRUE(contains(out, "z\r\n\x1b[0m\x1b]110\x1b\\\x1b]111\x1b\\\x1b]2;\x07\x1b[23;0t"))
        << "all given back at the end";
}

TEST(Screen, AttributeColoursMapBlueAndRed)
{
    // Windows attributes count blue as 1 and red as 4, terminals the other way round, so the two
    // bits must be swapped. 14 is 8+4+2, bright red and green, which becomes 90+1+2 = 93. A plain
    // copy of the bits would give 96, cyan.
    PtySession session(kProbe, probe({"attr:14", "text:a", "attr:15", "text:b", "attr:113", "text:c"}));
    ASSERT_TRUE(session.waitExit());
    const std::string out = session.output();
    EXPECT_TRUE(contains(out, "\x1b[0;93;40ma"));  // yellow
    EXPECT_TRUE(contains(out, "\x1b[0;97;40mb"));  // bright white
    EXPECT_TRUE(contains(out, "\x1b[0;34;47mc"));  // 0x71: blue on white
}

TEST(Screen, DumbTerminalGetsTheTextAlone)
{
    const PtyOptions options{.term = "dumb", .arguments = kScreenSteps};
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitExit());
    // Compares the whole output, so the clearing, the colours, the title, the attribute and the
    // giving back at the end must all be silent, not only some of them.
    EXPECT_EQ(session.output(), "z\r\n");
}

TEST(Screen, UnsetTermGetsTheTextAlone)
{
    const PtyOptions options{.term = "", .arguments = kScreenSteps};
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.output(), "z\r\n");
}

TEST(Screen, NoColorKeepsTitleAndClearOnly)
{
    PtyOptions options = probe(kScreenSteps);
    options.noColor = true;
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitExit());
    const std::string out = session.output();
    EXPECT_TRUE(contains(out, "\x1b[2J"));
    EXPECT_TRUE(contains(out, "\x1b]2;"));
    EXPECT_FALSE(contains(out, "\x1b]11;"));
    // The pattern also matches the plain reset "\x1b[0m", so the end of the program may not send
    // that either when colour is off.
    EXPECT_FALSE(std::regex_search(out, std::regex("\x1b\\[[0-9;]*m"))) << "no colour or attribute (SGR) at all";
}

// A terminal that goes away (its window closed, the program started with
// nohup): the next escape sequence cannot be written, and the program ends
// as when text cannot be written.
TEST(Screen, SequenceThatCannotBeWrittenEndsWithStatus74AndOneLine)
{
    PtyOptions options = probe({"text:ready\\n", "wait-key", "system:cls"});
    // Closing the terminal sends SIGHUP, which would end the program before it tried to write.
    // With the signal ignored it goes on to system:cls and meets the failing write.
    options.ignoreHangUp = true;
    // Standard error would otherwise go to the terminal that is about to vanish, and the message
    // could not be read.
    options.captureStandardError = true;
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitFor("ready"));
    // The hang-up has to come while the probe is held in wait-key; earlier, the text step could be
    // the write that fails instead of the escape sequence.
    ASSERT_TRUE(session.waitForKeyMode());
    session.hangUp();
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 74) << "EX_IOERR, not a success";
    EXPECT_EQ(session.standardError(), "console_probe: cannot write the output: Input/output error\n");
}

TEST(Screen, RedirectedOutputGetsNoSequences)
{
    const auto run = runProgram(kProbe, "", {.timeoutSeconds = 5, .arguments = kScreenSteps});
    EXPECT_EQ(run.out, "z\n");
    EXPECT_EQ(run.exitStatus, 0);
}

// --- the terminal given back ---------------------------------------------------------

TEST(Restore, ModesAfterNormalEndAreAsBefore)
{
    PtySession session(realProgramPath("showword"));
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
    // Typing only once the program is reading the line makes sure it has really used the terminal
    // for both a line and a key before the modes are compared.
    ASSERT_TRUE(session.waitForLineRead());
    session.type("5\r");
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    ASSERT_TRUE(session.waitForKeyMode()) << "the key wait reads in raw mode";
    session.type(" ");
    ASSERT_TRUE(session.waitExit());
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
}

// One row of the table below: which signal is sent and which last step of the probe it must hit.
// The flag is named only in the rows that an AddressSanitizer build has to skip.
struct SignalCase {
    int signalNumber;
    const char* during;        // the step the signal interrupts
    bool asanHandles = false;  // AddressSanitizer keeps this signal for its reports
};

// googletest finds this by its name and the type of its argument and uses it to describe the
// parameter of a failed case; without it the report would show the raw bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << ::strsignal(c.signalNumber) << " during " << c.during;
}

class RestoreOnSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(RestoreOnSignal, GivesBackModesColoursAttributesAndTitle)
{
    const SignalCase c = GetParam();
    if (c.asanHandles && bitlab::test::underAddressSanitizer()) {
        GTEST_SKIP() << "AddressSanitizer reports this signal itself";
    }
    std::vector<std::string> steps = kScreenSteps;
    steps.push_back("text:ready");
    // The interrupted step comes last, after "ready", so the signal arrives when the colours, the
    // attribute and the title are all in force and there is something to give back.
    steps.push_back(c.during);
    PtySession session(kProbe, probe(steps));
    ASSERT_TRUE(session.waitFor("ready"));
    // The std::string makes this a comparison of contents, not of two pointers. A key wait and a
    // delay put the terminal in different modes, and the signal may be sent only when the one that
    // belongs to the step is seen.
    ASSERT_TRUE(c.during == std::string("getch") ? session.waitForKeyMode() : session.waitForQuietMode());
    session.sendSignal(c.signalNumber);
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.signal(), c.signalNumber) << "the signal ends the program with its own status";
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
    // Cut at "ready" so that only what was written after the setup counts as giving back. The wait
    // for "ready" above is what keeps find from returning npos, on which substr would throw.
    const std::string after = session.output().substr(session.output().find("ready"));
    EXPECT_TRUE(contains(after, "\x1b[0m\x1b]110\x1b\\\x1b]111\x1b\\\x1b]2;\x07\x1b[23;0t"));
}

// The signals are sent from outside, so SIGSEGV, SIGBUS and SIGFPE test the handling of the signal
// without a real fault. The 5000 ms delay is long enough for the signal to land inside it.
INSTANTIATE_TEST_SUITE_P(Signals, RestoreOnSignal,
                         testing::Values(SignalCase{SIGINT, "getch"}, SignalCase{SIGTERM, "getch"},
                                         SignalCase{SIGHUP, "getch"}, SignalCase{SIGINT, "sleep:5000"},
                                         SignalCase{SIGTERM, "sleep:5000"}, SignalCase{SIGHUP, "sleep:5000"},
                                         SignalCase{SIGABRT, "getch"}, SignalCase{SIGILL, "getch"},
                                         SignalCase{SIGSEGV, "getch", true}, SignalCase{SIGBUS, "sleep:5000", true},
                                         SignalCase{SIGFPE, "getch", true}));

TEST(Restore, AbortGivesTheTerminalBack)
{
    std::vector<std::string> steps = kScreenSteps;
    steps.push_back("text:ready\\n");
    // Here the probe raises the signal itself, from running code and not from within a wait, so
    // there is no mode to watch for before the end.
    steps.push_back("abort");
    PtySession session(kProbe, probe(steps));
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.signal(), SIGABRT);
    const std::string after = session.output().substr(session.output().find("ready"));
    EXPECT_TRUE(contains(after, "\x1b[0m\x1b]110\x1b\\\x1b]111\x1b\\\x1b]2;\x07\x1b[23;0t"));
}

// --- stopped and continued, as a shell with job control does it -------------------------

TEST(Stop, CtrlZGivesTheTerminalBackAndFgTakesItAgain)
{
    std::vector<std::string> steps = kScreenSteps;
    steps.push_back("text:ready");
    steps.push_back("getch");
    PtyOptions options = probe(steps);
    options.jobControl = true;
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitFor("ready"));
    ASSERT_TRUE(session.waitForKeyMode());

    // Typed as a key and not sent as a signal, so the test also shows that Ctrl+Z still stops the
    // program while the key mode is on.
    session.type("\x1a");  // Ctrl+Z
    ASSERT_TRUE(session.waitStopped()) << "the job did not stop";
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()))
        << "while stopped the terminal has its own modes: echo and line editing";
    // The last argument is the offset at which the search starts. Waiting, instead of looking
    // once, allows for output that has not yet been read from the terminal when the stop is
    // noticed.
    EXPECT_TRUE(
        session.waitFor("\x1b[0m\x1b]110\x1b\\\x1b]111\x1b\\\x1b]2;\x07\x1b[23;0t", 10, session.output().find("ready")))
        << "colours, attributes and title given back";

    // The title and colour sequences were already written once before the stop. Everything
    // expected after fg is therefore searched from this offset, or the old copies would match.
    const std::size_t stoppedAt = session.output().size();
    session.continueJob();
    ASSERT_TRUE(session.waitForKeyMode()) << "after fg the key wait is on again";
    ASSERT_TRUE(session.waitFor("\x1b[22;0t\x1b]2;\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb1\xd0\xb0\x07", 10, stoppedAt));
    // This copy is taken when the title has arrived, and the two checks below do not wait. They
    // rely on the colours and the attribute being written no later than the title.
    const std::string atContinue = session.output().substr(stoppedAt);
    EXPECT_TRUE(contains(atContinue, "\x1b]11;#f2f2f2\x1b\\\x1b]10;#16c60c\x1b\\")) << "the window's colours set again";
    EXPECT_TRUE(contains(atContinue, "\x1b[0;91;40m")) << "the text attribute set again";

    session.type("x");
    ASSERT_TRUE(session.waitFor("key:120\r\n"));
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
    const std::string typed = session.output().substr(stoppedAt);
    // The probe reports the key as the number 120, so the letter itself can appear after the stop
    // only through an echo.
    EXPECT_EQ(typed.find('x'), std::string::npos) << "the key is not echoed";
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
}

// However long a title, what is written again after fg is whole: a title
// sequence cut in half would leave the terminal swallowing the output.
TEST(Stop, ALongTitleIsSetAgainWhole)
{
    PtyOptions options = probe({"system:title " + std::string(3000, 't'), "text:ready", "getch"});
    options.jobControl = true;
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitFor("ready"));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("\x1a");
    ASSERT_TRUE(session.waitStopped());
    const std::size_t stoppedAt = session.output().size();
    session.continueJob();
    ASSERT_TRUE(session.waitForKeyMode());
    ASSERT_TRUE(session.waitFor("\x1b]2;", 10, stoppedAt)) << "the title set again";
    // Skips the four bytes ESC ] 2 ; to the first letter of the title.
    const std::size_t title = session.output().find("\x1b]2;", stoppedAt) + 4;
    // A title of 3000 bytes may arrive in several pieces, so its closing bell has to be awaited
    // before its position is looked up.
    ASSERT_TRUE(session.waitFor("\x07", 10, title)) << "the title's sequence ends";
    const std::size_t end = session.output().find('\x07', title);
    // The first byte that is not a 't' must be the bell itself. A title cut short and followed by
    // other output would stop the search earlier, at the first foreign byte.
    EXPECT_EQ(session.output().find_first_not_of('t', title), end) << "nothing but the title inside it";
    session.type("x");
    ASSERT_TRUE(session.waitFor("key:120\r\n", 10, end)) << "what follows shows";
    ASSERT_TRUE(session.waitExit());
}

TEST(Stop, PauseOfARealProgramTakesOneKeyAfterFg)
{
    PtyOptions options;
    options.jobControl = true;
    PtySession session(realProgramPath("showword"), options);
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
    session.type("5\r");
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("\x1a");
    ASSERT_TRUE(session.waitStopped());
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
    const std::size_t stoppedAt = session.output().size();
    session.continueJob();
    ASSERT_TRUE(session.waitForKeyMode());
    // Searched from the stop onwards, because the first prompt is still in the collected output.
    EXPECT_TRUE(session.waitFor("Press any key to continue . . . ", 10, stoppedAt))
        << "the prompt shown again after fg";
    session.type("q");
    ASSERT_TRUE(session.waitExit()) << "one key, no Enter, ends the pause";
    EXPECT_EQ(session.status(), 0);
    // Looks through all of the output, which works only as long as none of showword's own texts
    // contains a q.
    EXPECT_FALSE(contains(session.output(), "q"));
}

// The same for a line typed at the terminal, with what was typed of it,
// and only for a wait: what the screen showed before is not drawn again.
TEST(Stop, APromptForALineIsShownAgainAfterFg)
{
    if (!bitlab::test::systemCallsVisible()) {
        GTEST_SKIP()
            << "this system does not show a process's system call (/proc/PID/syscall): the wait cannot be seen";
    }
    PtyOptions options;
    options.jobControl = true;
    PtySession session(realProgramPath("spin8"), options);
    ASSERT_TRUE(session.waitFor("from 0 to 255: "));
    session.type("5\r");
    const std::string question = " For left rotation enter 0, for right enter 1: ";
    // The row 00000101 is 5 in eight bits. It stands just before the question and serves below as
    // the mark of older screen content that must not come back.
    ASSERT_TRUE(session.waitFor("00000101\r\n" + question));
    ASSERT_TRUE(session.waitForLineRead()) << "spin8 waits for the answer";
    session.type("0");
    // The line read switches the marking of pastes on before it echoes, so that sequence stands
    // between the question and the typed 0.
    ASSERT_TRUE(session.waitFor(question + "\x1b[?2004h0"));
    session.type("\x1a");
    ASSERT_TRUE(session.waitStopped());
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()))
        << "while stopped the terminal has its own modes";
    // The search starts behind the question because the earlier line read may have switched the
    // marking off as well.
    EXPECT_TRUE(session.waitFor("\x1b[?2004l", 10, session.output().find(question) + question.size()))
        << "the terminal no longer marks pastes for the shell";
    const std::size_t stoppedAt = session.output().size();
    session.continueJob();
    ASSERT_TRUE(session.waitFor("\x1b[?2004h" + question + "0", 10, stoppedAt))
        << "the question and the text typed so far shown again: " << question;
    EXPECT_FALSE(contains(session.output().substr(stoppedAt), "00000101")) << "nothing else is drawn again";
    ASSERT_TRUE(session.waitForLineRead());
    // Enter completes the 0 typed before the stop, which must still be in the line; "n" and Enter
    // decline another round, and x is the key for the last wait.
    session.type("\rn\rx");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

// A signal that comes while a key wait gives its mode back (the key read,
// the modes not yet restored or the keyboard not yet let go) waits until
// both steps are done: the probe holds there until the signal is pending.
TEST(Stop, CtrlCInsideTheGiveBackOfAKeyWaitLeavesTheTerminalItsEcho)
{
    PtySession session(kProbe, probe({"hold-give-back", "getch"}));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    // "holding" shows that the key has been read and the probe now stands inside the give-back,
    // the only stretch of time this test is about. Ctrl+C typed sooner would merely interrupt an
    // ordinary wait.
    ASSERT_TRUE(session.waitFor("holding"));
    session.type("\x03");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.signal(), SIGINT);
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()))
        << "the shell gets back a terminal with echo and line editing";
}

TEST(Stop, CtrlZInsideTheGiveBackOfAKeyWaitIsNotTakenForAWaitAfterFg)
{
    PtyOptions options = probe({"hold-give-back", "getch", "text:after"});
    options.jobControl = true;
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitFor("holding"));
    session.type("\x1a");
    ASSERT_TRUE(session.waitStopped());
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
    session.continueJob();
    // The key read before the stop is not lost: its code is reported after fg, and the following
    // step runs without another key.
    ASSERT_TRUE(session.waitFor("key:107\r\nafter"));
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()))
        << "the key mode is not entered again after fg, when no wait is on";
}

// --- keys typed during a delay ------------------------------------------------------------

// As the Windows console does: patterntable's answer typed during its
// introduction shows after its prompt.
TEST(Delay, TypedKeysAreShownOnlyByTheReadThatTakesThem)
{
    PtySession session(kProbe, probe({"text:ready", "sleep:3000", "text:done", "readchar"}));
    ASSERT_TRUE(session.waitFor("ready"));
    // Typed before the quiet mode is on, the keys would be echoed by the terminal itself.
    ASSERT_TRUE(session.waitForQuietMode());
    session.type("abc");
    ASSERT_TRUE(session.waitFor("done"));
    const auto done = session.output().find("done");
    // rfind looks backwards from "done", so this covers everything shown up to the end of the
    // delay, and npos means no echo at all.
    EXPECT_EQ(session.output().rfind("abc", done), std::string::npos) << "nothing typed is shown during a delay";
    ASSERT_TRUE(session.waitFor("abc")) << "the read that takes them shows them";
    session.type("\r");
    ASSERT_TRUE(session.waitFor("char:97\r\n")) << "the keys typed early go to the next read";
    // The read puts its paste marking between "done" and the echoed keys; with that removed the
    // texts must touch. readchar reports only the first letter, 'a', which is 97.
    EXPECT_TRUE(contains(bitlab::test::withoutPasteMarking(session.output()), "doneabc\r\nchar:97\r\n"));
    ASSERT_TRUE(session.waitExit());
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
}

// A delay dropped (the output in a pipe) does not flush: a program that
// paces each character writes them in one go, not a write call each.
TEST(Delay, ADroppedDelayLeavesTheOutputInItsBuffer)
{
    std::vector<std::string> steps;
    for (int i = 0; i < 200; ++i) {
        steps.push_back("text:x");
        steps.push_back("sleep:50");
    }
    steps.push_back("writes");
    const auto run = runProgram(kProbe, "", {.timeoutSeconds = 10, .arguments = steps});
    EXPECT_EQ(run.out, std::string(200, 'x'));
    const std::size_t at = run.err.find("writes:");
    ASSERT_NE(at, std::string::npos) << run.err;
    const long long writes = std::stoll(run.err.substr(at + 7));
    ASSERT_GE(writes, 0) << "this system does not count a process's writes (/proc/self/io)";
    EXPECT_LT(writes, 20) << "200 characters, each followed by a dropped delay";
}

// So are keys typed while the program runs without waiting: the terminal
// does not echo them, the read that takes them shows them once.
TEST(TypeAhead, KeysTypedWhileTheProgramRunsAreShownOnceByTheRead)
{
    PtySession session(kProbe, probe({"printf:ready\\x0a", "busy:1000", "text:done", "readline"}));
    ASSERT_TRUE(session.waitFor("ready\r\n"));
    session.type("abc");
    ASSERT_TRUE(session.waitFor("done"));
    session.type("\r");
    ASSERT_TRUE(session.waitFor("line:abc\r\n"));
    ASSERT_TRUE(session.waitExit());
    const std::string output = bitlab::test::withoutPasteMarking(session.output());
    EXPECT_EQ(output, "ready\r\ndoneabc\r\nline:abc\r\n");
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
}

// Keys typed during a delay are the line editor's: Ctrl+D after a digit
// does nothing (the terminal's own line editing would have kept it as a
// NUL in the line), and Backspace takes a character back.
TEST(Delay, KeysTypedDuringItAreTheLineEditorsKeys)
{
    PtySession session(kProbe, probe({"text:ready", "sleep:3000", "readline"}));
    ASSERT_TRUE(session.waitFor("ready"));
    ASSERT_TRUE(session.waitForQuietMode());
    session.type("7\x04y8\x7f\r");
    ASSERT_TRUE(session.waitFor("line:7y\r\n")) << session.output();
    ASSERT_TRUE(session.waitExit());
}

// --- closed standard streams ----------------------------------------------------------------

TEST(ClosedStreams, KeyboardNeverTakesAStandardDescriptor)
{
    PtyOptions options = probe({"getch", "text:after"});
    // Opening a file yields the lowest free descriptor, so with 0 and 2 closed the terminal opened
    // for the keyboard would become standard input or standard error unless it is moved higher.
    options.closedDescriptors = {0, 2};
    PtySession session(kProbe, options);
    ASSERT_TRUE(session.waitForKeyMode());
    const std::string fds = "/proc/" + std::to_string(session.pid()) + "/fd/";
    // Descriptor 1 must be found, which proves that the path is right and the process alive; with
    // a wrong path the two checks for closed descriptors would pass for nothing. The probe is held
    // in getch meanwhile, so its keyboard is open.
    EXPECT_NE(::access((fds + "1").c_str(), F_OK), -1);
    EXPECT_EQ(::access((fds + "0").c_str(), F_OK), -1) << "standard input stays closed";
    EXPECT_EQ(::access((fds + "2").c_str(), F_OK), -1) << "standard error stays closed";
    session.type("k");
    ASSERT_TRUE(session.waitFor("key:107\r\nafter"));
    ASSERT_TRUE(session.waitExit());
}

TEST(Restore, CtrlCDuringKeyWaitEndsTheProgram)
{
    PtySession session(kProbe, probe({"system:color 1E", "text:ready", "getch"}));
    ASSERT_TRUE(session.waitFor("ready"));
    ASSERT_TRUE(session.waitForKeyMode());
    // In the key mode Ctrl+C must still act as an interrupt and not be handed to getch as a key
    // with code 3.
    session.type("\x03");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.signal(), SIGINT);
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
}

// --- nothing else is started -------------------------------------------------------------

TEST(NoProcess, ConsoleCommandsStartNoProcess)
{
    // A call of system normally starts a shell, so the run survives only if each of these
    // commands, dir included, is dealt with inside the process. No terminal is attached, so the
    // pauses and getch return at once and the run can end.
    const auto run =
        runProgram(kProbe, "",
                   {.timeoutSeconds = 10,
                    .forbidNewProcesses = true,
                    .arguments = {"system:pause", "system:PAUSE", "system:cls", "system:color FA", "system:title x",
                                  "system:chcp 1251", "system:dir", "getch", "sleep:1"}});
    EXPECT_EQ(run.signal, 0) << "killed for starting a process";
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
