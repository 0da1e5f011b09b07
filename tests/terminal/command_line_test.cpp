// Every program answers --help and --version as GNU's tools do, refuses any
// other argument by naming it, with a pointer to --help and status 2; bitlab
// lists and starts them. No line of a help is wider than 79 columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/build_tree.hpp"
#include "support/pty_session.hpp"
#include "support/run_program.hpp"

namespace {

using bitlab::test::PtySession;
using bitlab::test::realProgramPath;
using bitlab::test::runProgram;

// Taken from a macro, so the expected version lines follow the version and need no edit here.
const std::string kVersion = BITLAB_VERSION;

// Every program of the catalog.
const std::vector<std::string>& kPrograms = bitlab::test::catalogPrograms();

// The lines of `text` wider than 79 columns.
std::vector<std::string> tooWide(const std::string& text)
{
    // The lines themselves are returned, not a yes or no, so that a failed comparison with an
    // empty list prints the ones at fault.
    std::vector<std::string> wide;
    std::size_t at = 0;
    // Only lines that end in a line feed are looked at; text after the last one is not measured.
    for (std::size_t end = text.find('\n'); end != std::string::npos; at = end + 1, end = text.find('\n', at)) {
        // Counts bytes, which equal columns only for ASCII text. A line of 79 passes and one of 80
        // is reported.
        if (end - at > 79) {
            wide.push_back(text.substr(at, end - at));
        }
    }
    return wide;
}

// The text with its line ends as blanks: what a wrapped sentence says.
std::string oneLine(std::string text)
{
    // Each line end becomes exactly one blank, so a sentence is found wherever it was wrapped, as
    // long as the continuation line is not indented: an indent would leave more blanks than the
    // searched text has.
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// What every refused command line ends with.
std::string tryHelp(const std::string& name)
{
    // For the programs only: bitlab's own refusals are written out in its tests, since an unknown
    // program name there points to the list of programs instead.
    return "Try '" + name + " --help' for more information.\n";
}

std::string firstLine(const std::string& text)
{
    // Without a line end, find gives npos and substr returns the whole text, so an empty output
    // gives an empty line and no exception.
    return text.substr(0, text.find('\n'));
}

// Holds no state; the parameter is the program's name. The tests made with TEST_P run under
// Programs/CommandLine, apart from the plain TEST further down that uses the same suite name.
class CommandLine : public testing::TestWithParam<std::string> {};

TEST_P(CommandLine, AnswersHelpAndVersion)
{
    const std::string& name = GetParam();
    // The options are named in the order in which the struct declares them, as C++20 requires:
    // timeoutSeconds before arguments. This run's output and the help's below are kept, as the
    // later runs are compared with them.
    const auto version = runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = {"--version"}});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, name + " (bitlab) " + kVersion + "\n");
    EXPECT_EQ(version.err, "");

    const auto help = runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = {"--help"}});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(firstLine(help.out), "Usage: " + name + " [OPTION]");
    // The match has to start at the line end that closes the usage line, whose position is that
    // line's length. A blank line or any other text between the two would move it, and a missing
    // "Shows" gives npos, which fails too.
    EXPECT_EQ(help.out.find("\nShows "), firstLine(help.out).size()) << "what it does, right under the usage";
    EXPECT_NE(help.out.find("\n  -h, --help     display this help and exit\n"), std::string::npos);
    EXPECT_NE(help.out.find("\n      --version  output version information and exit\n"), std::string::npos);
    // Sentences are looked for in the text made one line, because their place in the help decides
    // where they wrap; the option rows above are looked for with their own line ends.
    EXPECT_NE(oneLine(help.out).find("Ctrl+C stops the program."), std::string::npos) << "how to stop it";
    EXPECT_NE(oneLine(help.out).find("; 2 for a bad option or argument; 74 when the output cannot be written"),
              std::string::npos)
        << "every exit status, as the manual page lists them";
    EXPECT_NE(oneLine(help.out).find("; 130, as the shell reports it, when Ctrl+C stops the program."),
              std::string::npos);
    EXPECT_NE(help.out.find("\nFull documentation: man " + name + "\n"), std::string::npos);
    EXPECT_EQ(tooWide(help.out), std::vector<std::string>{});

    // Both options are valid, so this shows that the order decides: --help comes first and its
    // text is the only output.
    const auto first =
        runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = {"--help", "--version"}});
    EXPECT_EQ(first.out, help.out) << "the first of the two answers";
    const auto shortHelp = runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = {"-h"}});
    EXPECT_EQ(shortHelp.exitStatus, 0);
    EXPECT_EQ(shortHelp.out, help.out) << "-h is --help";

    // A long option shortened while it stays unique, as getopt_long takes
    // them; the first option answers whatever follows it.
    for (const auto& [arguments, expected] : {std::pair<std::vector<std::string>, std::string>{{"--vers"}, version.out},
                                              {{"--v"}, version.out},
                                              {{"--he"}, help.out},
                                              {{"-hv"}, help.out},
                                              {{"--help", "extra"}, help.out}}) {
        // "--v" is enough because no other long option begins with it. In "-hv" the h answers
        // before the v is looked at; "-vh" is refused in NamesAnArgumentItDoesNotTake, since there
        // is no short -v.
        const auto run = runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = arguments});
        EXPECT_EQ(run.exitStatus, 0) << arguments[0];
        EXPECT_EQ(run.out, expected) << arguments[0];
    }
}

// "--" ends the options: alone it changes nothing; what follows it is an
// operand, which no program takes.
TEST_P(CommandLine, TakesDoubleDashAsTheEndOfTheOptions)
{
    const std::string& name = GetParam();
    // The run without arguments is the reference for the status, as not all programs end with 0:
    // trickmenu and groupfmt usually end with 1.
    const auto plain = runProgram(realProgramPath(name), "5\n", {.timeoutSeconds = 10});
    const auto dashes = runProgram(realProgramPath(name), "5\n", {.timeoutSeconds = 10, .arguments = {"--"}});
    EXPECT_EQ(dashes.exitStatus, plain.exitStatus);
    EXPECT_EQ(dashes.err, "");
    // Compares only the beginning, which is enough to show that the program started; substr takes
    // a shorter output whole. The status is compared in full above.
    EXPECT_EQ(dashes.out.substr(0, 40), plain.out.substr(0, 40)) << "the program runs as without arguments";
    // The first two would be answered as options without the "--"; after it they are refused just
    // like a file name, and nothing reaches standard output.
    for (const std::string operand : {"--version", "-h", "input.txt"}) {
        const auto refused =
            runProgram(realProgramPath(name), "5\n", {.timeoutSeconds = 5, .arguments = {"--", operand}});
        EXPECT_EQ(refused.exitStatus, 2) << operand;
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, name + ": extra operand '" + operand + "'\n" + tryHelp(name));
    }
}

TEST_P(CommandLine, NamesAnArgumentItDoesNotTake)
{
    // Arguments are judged from left to right, and the first one not taken is named. So "input.txt
    // --help" is refused for its operand, whereas getopt_long by default would move the option
    // forward and answer it.
    const std::string& name = GetParam();
    for (const auto& [arguments, what] :
         {std::pair<std::vector<std::string>, std::string>{{"--hlep"}, "unrecognized option '--hlep'"},
          {{"-x"}, "invalid option -- 'x'"},
          {{"-vh"}, "invalid option -- 'v'"},
          {{"--help=yes"}, "option '--help' doesn't allow an argument"},
          {{"input.txt"}, "extra operand 'input.txt'"},
          {{"input.txt", "--help"}, "extra operand 'input.txt'"}}) {
        const auto refused = runProgram(realProgramPath(name), "5\n", {.timeoutSeconds = 5, .arguments = arguments});
        EXPECT_EQ(refused.exitStatus, 2) << what;
        // The input holds a number the program could have read, so an empty output shows that the
        // refusal came before the program's own work.
        EXPECT_EQ(refused.out, "") << "the program does not run";
        EXPECT_EQ(refused.err, name + ": " + what + "\n" + tryHelp(name));
    }
}

// The last argument makes the program's name the test's name, so a failure tells which program it
// was. GoogleTest wants such names unique and made of letters, digits and underscores: a catalog
// name with a dash would need changing here.
INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

// trickmenu reads no key press, and its help does not say how it would.
TEST(CommandLine, OnlyAProgramThatWaitsForAKeySaysHowItReadsOne)
{
    const auto trickmenu = runProgram(realProgramPath("trickmenu"), "", {.timeoutSeconds = 5, .arguments = {"--help"}});
    // The text is made one line for this search as well: "key press" wrapped over two lines would
    // otherwise count as absent and the check would pass wrongly.
    EXPECT_EQ(oneLine(trickmenu.out).find("key press"), std::string::npos) << trickmenu.out;
    const auto showword = runProgram(realProgramPath("showword"), "", {.timeoutSeconds = 5, .arguments = {"--help"}});
    EXPECT_NE(oneLine(showword.out).find("where the program waits for a key press, it reads the key from the terminal"),
              std::string::npos)
        << showword.out;
}

const std::string kBitlab = realProgramPath("bitlab");

TEST(Bitlab, ListsEveryProgramWithWhatItShows)
{
    // No arguments at all give the list too, because the output here is not a terminal. On a
    // terminal the same command opens the menu, which the PtySession tests cover.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--help"}, {"-h"}}) {
        const auto run = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = arguments});
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(firstLine(run.out), "Usage: bitlab [OPTION]... [PROGRAM [ARGS]...]");
        EXPECT_EQ(tooWide(run.out), std::vector<std::string>{});
        for (const std::string& name : kPrograms) {
            // The line end and two blanks before the name and the blank after it make this the
            // start of a row and the whole name: "reflect" is not found in the row of
            // "reflectkey".
            EXPECT_NE(run.out.find("\n  " + name + " "), std::string::npos) << name;
        }
        EXPECT_NE(run.out.find("  showword      an unsigned integer and its 32 bits\n"), std::string::npos);
    }
}

TEST(Bitlab, StartsAProgramByNameWithItsArguments)
{
    // The number is given to bitlab's standard input, so the answer shows that the program reads
    // the same input and that its output and status come back unchanged.
    const auto run = runProgram(kBitlab, "5\n", {.timeoutSeconds = 5, .arguments = {"showword"}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "Enter an unsigned integer:          5 = 00000000 00000000 00000000 00000101 \n"
                       "Press any key to continue . . . \n");
    // An option after the program's name is the program's own: the version line begins with spin8,
    // not bitlab.
    const auto version = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"spin8", "--version"}});
    EXPECT_EQ(version.out, "spin8 (bitlab) " + kVersion + "\n");
}

// After "--", bitlab's next argument is the program and the rest are its
// own; "--" alone is no program.
TEST(Bitlab, TakesTheProgramAfterDoubleDash)
{
    // The "--" ends bitlab's options only. The --version after showword is passed on, and showword
    // answers it.
    const auto version = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--", "showword", "--version"}});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "showword (bitlab) " + kVersion + "\n");
    const auto alone = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--"}});
    EXPECT_EQ(alone.exitStatus, 0);
    EXPECT_EQ(firstLine(alone.out), "Usage: bitlab [OPTION]... [PROGRAM [ARGS]...]") << "not a terminal: the help";
    // Right after "--" even a valid option is taken as a program's name, so it is refused as an
    // unknown program and not answered with the version.
    const auto option = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--", "--version"}});
    EXPECT_EQ(option.exitStatus, 2);
    EXPECT_EQ(option.err, "bitlab: no such program: --version\nTry 'bitlab --help' for the list of programs.\n");
}

// Ends in a blank and no line end, as the answer is typed behind it. Narrow terminals wrap it, so
// MenuFitsTheTerminalsWidthAndHeight writes out its own wrapped forms.
const std::string kMenuQuestion = "Program number or name (? lists them, q leaves): ";
// The number of programs is part of the text here, in the last row "20 oddpair" and in "(1 to 20)"
// below; a change to the catalog has to be made in all of them.
const std::string kMenuHeading = "bitlab: the twenty programs (bitlab --help says what each one shows)";

// On a terminal, bitlab alone is a menu: a program chosen by number or
// name runs, and the menu asks again when it ends, in a line or two,
// saying how it ended when that was not its usual end; ? shows the list
// again.
TEST(Bitlab, OnATerminalOffersTheProgramsAndComesBackAfterEach)
{
    PtySession session(kBitlab, {.columns = 80, .rows = 24});
    ASSERT_TRUE(session.waitFor(kMenuQuestion));
    const std::string& screen = session.output();
    EXPECT_EQ(screen.find(kMenuHeading), 0u) << screen;
    // The list is numbered down its columns: at 80 columns there are four of five rows, so 1
    // stands beside 6, 11 and 16. Lines end in CR LF because the terminal puts a carriage return
    // before each line feed.
    EXPECT_NE(screen.find("\r\n  1 showword        6 opguide        11 divsteps       16 shortpack\r\n"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("\r\n  5 groupfmt       10 reflectkey     15 wordpack       20 oddpair\r\n"),
              std::string::npos)
        << screen;
    // The question ends without a line feed, so 23 line feeds at most mean 24 lines at most and
    // nothing scrolled off the top.
    EXPECT_LE(std::count(screen.begin(), screen.end(), '\n'), 23) << "the menu and its question fit 24 lines";

    session.type("1\r");
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
    session.type("5\r");
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    // The prompt alone is not enough to wait for: the next key is sent without Enter, so the
    // program must already be reading single keys.
    ASSERT_TRUE(session.waitForKeyMode());
    // The question has been on the screen since the start. Each step notes the output's length
    // first and searches from there, or the old text would satisfy the wait at once.
    std::size_t at = session.output().size();
    session.type("x");
    ASSERT_TRUE(session.waitFor("\r\n" + kMenuQuestion, 10, at)) << "back to the menu, nothing said of a status 0";
    EXPECT_EQ(session.output().find(kMenuHeading, at), std::string::npos) << "the list only on request";

    at = session.output().size();
    session.type("trickmenu\r");
    ASSERT_TRUE(session.waitFor(" Choice: ", 10, at));
    session.type("8\r");
    ASSERT_TRUE(session.waitFor("\r\n" + kMenuQuestion, 10, at));
    // trickmenu ends here with a status that is not 0, and the menu must still keep quiet about
    // it, as that is how the program ends normally.
    EXPECT_EQ(session.output().find("exit status", at), std::string::npos) << "1 is trickmenu's only end";

    at = session.output().size();
    session.type("groupfmt\r");
    ASSERT_TRUE(session.waitFor(" Number: ", 10, at));
    session.type("0\r");
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . ", 10, at));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("x");
    ASSERT_TRUE(session.waitFor("\r\n" + kMenuQuestion, 10, at));
    EXPECT_EQ(session.output().find("exit status", at), std::string::npos) << "1 is groupfmt's usual end";

    at = session.output().size();
    session.type("?\r");
    ASSERT_TRUE(session.waitFor(kMenuHeading, 10, at)) << "? shows the list again";
    ASSERT_TRUE(session.waitFor(" 20 oddpair\r\n", 10, at));
    ASSERT_TRUE(session.waitFor(kMenuQuestion, 10, at));

    at = session.output().size();
    session.type("maskshow\r");
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: ", 10, at));
    // The byte that Ctrl+C sends. The menu's question has to follow the message, which shows that
    // bitlab itself lived on.
    session.type("\x03");
    ASSERT_TRUE(session.waitFor("maskshow was stopped by Ctrl+C.\r\n" + kMenuQuestion, 10, at))
        << "Ctrl+C stops the program, not the menu";

    at = session.output().size();
    // A command that exists on the system but not in the catalog is not run: the menu names it as
    // unknown and asks again.
    session.type("sh\r");
    ASSERT_TRUE(
        session.waitFor("There is no program sh: type its number (1 to 20) or its name.\r\n" + kMenuQuestion, 10, at));
    session.type("q\r");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

// Ctrl+Z at the menu's question and fg: the question again, as a shell
// shows its prompt.
// The screen's lines from `from` to the menu's question, the question's
// own line left out.
// The lines shown up to the end of the question, which ends the last.
std::vector<std::string> linesUpTo(const std::string& screen, const std::string& questionEnd)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The question must already be on the screen: a find that gives npos would wrap round in this
    // sum and leave a meaningless end. Both callers wait for the question first. A question
    // wrapped over two lines counts as two here.
    const std::size_t end = screen.find(questionEnd) + questionEnd.size();
    while (at < end) {
        // The question's last line has no line end after it, so the smaller of the two positions
        // closes it at `end`. The step of two then passes `end` and the loop stops.
        const std::size_t lineEnd = std::min(screen.find("\r\n", at), end);
        lines.push_back(screen.substr(at, lineEnd - at));
        at = lineEnd + 2;
    }
    return lines;
}

// The list takes its columns from the terminal's width and stays within
// its height: two columns at 40, one at 30 (then the programs alone). The
// question is broken between words, the answer typed after its last line;
// no line fills the terminal's width.
TEST(Bitlab, MenuFitsTheTerminalsWidthAndHeight)
{
    {
        PtySession session(kBitlab, {.columns = 40, .rows = 24});
        // The first part, up to the q, is 39 characters long: the most that a width of 40 allows
        // when its last column stays free. One more word would not fit.
        const std::string question = "Program number or name (? lists them, q\r\nleaves): ";
        ASSERT_TRUE(session.waitFor(question)) << session.output();
        const std::string& screen = session.output();
        // Two columns make ten rows, so 1 stands beside 11 and 10 beside 20. At 80 columns the
        // neighbour of 1 is 6.
        EXPECT_NE(screen.find("\r\n  1 showword       11 divsteps\r\n"), std::string::npos) << screen;
        EXPECT_NE(screen.find("\r\n 10 reflectkey     20 oddpair\r\n"), std::string::npos) << screen;
        const std::vector<std::string> lines = linesUpTo(screen, question);
        EXPECT_LE(lines.size(), 23u) << "with the question, within 24 lines";
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 39u) << line;
        }
        session.type("nothing\r");
        // The message is wrapped by the same rule: its first line has 37 characters, and "number"
        // would take it past 39. The question comes again in its wrapped form.
        ASSERT_TRUE(
            session.waitFor("There is no program nothing: type its\r\nnumber (1 to 20) or its name.\r\n" + question))
            << session.output();
        session.type("q\r");
        ASSERT_TRUE(session.waitExit());
    }
    {
        PtySession session(kBitlab, {.columns = 30, .rows = 24});
        const std::string question = "Program number or name (?\r\nlists them, q leaves): ";
        ASSERT_TRUE(session.waitFor(question)) << session.output();
        const std::string& screen = session.output();
        // The first program stands at position 0, so there is no heading. Twenty rows and two
        // lines of question make 22; the heading has 68 characters and would need three lines or
        // more at this width, too many for 24 rows.
        EXPECT_EQ(screen.find("  1 showword\r\n  2 maskshow\r\n"), 0u) << screen;
        EXPECT_NE(screen.find("\r\n 20 oddpair\r\n"), std::string::npos) << screen;
        EXPECT_LE(linesUpTo(screen, question).size(), 23u) << "with the question, within 24 lines";
        session.type("q\r");
        ASSERT_TRUE(session.waitExit());
    }
}

// The menu reads its answer in the layer's line editor, as a program
// reads a line: Left edits inside the name, which is taken in any case,
// and a control character typed into it is never shown back.
TEST(Bitlab, MenuEditsTheAnswerTakesAnyCaseAndShowsNoControlCharacter)
{
    PtySession session(kBitlab, {.columns = 80, .rows = 24});
    ASSERT_TRUE(session.waitFor(kMenuQuestion));
    std::size_t at = session.output().size();
    // ESC [ D is what the Left key sends. It puts the cursor between P and 8, so IN goes in there
    // and the answer becomes SPIN8. The prompt waited for next is spin8's own, which shows that
    // this program was started.
    session.type("SP8\x1b[DIN\r");
    ASSERT_TRUE(session.waitFor("Please enter a integer number n from 0 to 255: ", 10, at))
        << "SP8, Left, IN is SPIN8, spin8" << session.output().substr(at);
    session.type("\x03");
    ASSERT_TRUE(session.waitFor(kMenuQuestion, 10, at));
    at = session.output().size();
    // \x07 is the bell character, and the message shows a ? in its place. The y ends the escape
    // because it is no hex digit; a letter from a to f in that position would become part of the
    // number.
    session.type("x\x07y\r");
    ASSERT_TRUE(session.waitFor("There is no program x?y: type its number (1 to 20) or its name.\r\n", 10, at))
        << session.output().substr(at);
    session.type("q\r");
    ASSERT_TRUE(session.waitExit());
}

// A paste of two lines at the question: the first is the menu's answer,
// the rest is not the program's.
TEST(Bitlab, MenuDropsTheRestOfAPasteBeforeTheProgramStarts)
{
    PtySession session(kBitlab, {.columns = 80, .rows = 24});
    ASSERT_TRUE(session.waitFor(kMenuQuestion));
    // The paste is sent once bitlab is reading, so that both lines reach the menu's question
    // together and the second is really left over.
    ASSERT_TRUE(session.waitForLineRead());
    const std::size_t at = session.output().size();
    session.paste("showword\rspin8\r");
    // (Typed once the program shows its prompt, after the menu dropped
    // what was left.)
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: ", 10, at)) << session.output().substr(at);
    // Had "spin8" been left in the input, showword would have read it as its number. The row for 5
    // shows that it got only what was typed after its prompt.
    session.type("5\r");
    ASSERT_TRUE(session.waitFor("         5 = 00000000 00000000 00000000 00000101", 10, at))
        << session.output().substr(at);
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitFor(kMenuQuestion, 10, at + 1));
    session.type("q\r");
    ASSERT_TRUE(session.waitExit());
}

TEST(Bitlab, MenuAsksAgainAfterFg)
{
    if (!bitlab::test::systemCallsVisible()) {
        GTEST_SKIP()
            << "this system does not show a process's system call (/proc/PID/syscall): the wait cannot be seen";
    }
    PtySession session(kBitlab, {.jobControl = true});
    ASSERT_TRUE(session.waitFor(kMenuQuestion));
    // Ctrl+Z must arrive while bitlab waits for the answer, not while it is still drawing, for the
    // stop to happen at the question.
    ASSERT_TRUE(session.waitForLineRead()) << "bitlab waits for the answer";
    session.type("\x1a");
    ASSERT_TRUE(session.waitStopped());
    // Measured after the stop, so the question found from here on was written after the job went
    // on and is not the one shown before.
    const std::size_t stoppedAt = session.output().size();
    session.continueJob();
    ASSERT_TRUE(session.waitFor(kMenuQuestion, 10, stoppedAt));
    EXPECT_EQ(session.output().find(kMenuHeading, stoppedAt), std::string::npos) << "nothing else is drawn again";
    session.type("q\r");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

TEST(Bitlab, MenuLeavesOnAnEmptyLineAndOnCtrlD)
{
    // The first key is Enter on an empty line, the second is Ctrl+D, the end of input. Each gets a
    // session of its own because either one ends the menu, and both count as a normal leave with
    // status 0.
    for (const std::string keys : {"\r", "\x04"}) {
        PtySession session(kBitlab);
        ASSERT_TRUE(session.waitFor(kMenuQuestion));
        session.type(keys);
        ASSERT_TRUE(session.waitExit());
        EXPECT_EQ(session.status(), 0);
    }
}

// bitlab's options follow the programs' rule: a unique beginning names the
// option, and --help and --version answer whatever follows them.
TEST(Bitlab, TakesItsOptionsAsTheProgramsDo)
{
    // The full --help is the reference for the shortened and the longer command lines in the loop.
    const auto help = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--help"}});
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--he"}, {"--help", "extra"}, {"-h", "extra"}}) {
        const auto run = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = arguments});
        EXPECT_EQ(run.exitStatus, 0) << arguments[0];
        EXPECT_EQ(run.out, help.out) << arguments[0];
    }
    const auto version = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--vers", "extra"}});
    EXPECT_EQ(version.out, "bitlab " + kVersion + "\n");
    // "--si" is understood as --site, since the complaint is about the operand and not about the
    // option. Unlike --help and --version, --site does not ignore what follows it.
    const auto site = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--si", "extra"}});
    EXPECT_EQ(site.exitStatus, 2);
    EXPECT_EQ(site.err, "bitlab: extra operand 'extra'\nTry 'bitlab --help' for more information.\n");
    const auto unknown = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--x"}});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err, "bitlab: unrecognized option '--x'\nTry 'bitlab --help' for more information.\n");
}

TEST(Bitlab, RefusesAnUnknownNameOrOptionAndGivesItsVersion)
{
    // Two hints are in use: an unknown name points to the list of programs, a wrong option to more
    // information. Both give status 2.
    const auto unknown = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"sh"}});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err, "bitlab: no such program: sh\nTry 'bitlab --help' for the list of programs.\n");
    const auto option = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"-x"}});
    EXPECT_EQ(option.exitStatus, 2);
    EXPECT_EQ(option.out, "") << "no list of programs for a wrong option";
    EXPECT_EQ(option.err, "bitlab: invalid option -- 'x'\nTry 'bitlab --help' for more information.\n");
    const auto version = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--version"}});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "bitlab " + kVersion + "\n");
}

// An installed tree that was moved (or packed for another prefix): bitlab
// finds the site from its own folder, and says so when there is none.
TEST(Bitlab, SiteIsFoundBesideItsOwnFolderOrSaidMissing)
{
    namespace fs = std::filesystem;
    // The symbolic links of the temporary folder are resolved first, because the paths bitlab
    // prints are compared as text. The process number keeps test runs at the same time apart.
    const fs::path root = fs::canonical(fs::temp_directory_path()) / ("bitlab-site-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process number may have left; a folder that is not
    // there is no error.
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // A real copy, so that the program's own folder is the new bin and the search starts there and
    // not in the build tree.
    fs::copy_file(kBitlab, root / "bin" / "bitlab");

    // This run has to come before the site's folder is made below, while there is nothing to find
    // beside bin.
    const auto missing =
        runProgram((root / "bin" / "bitlab").string(), "", {.timeoutSeconds = 5, .arguments = {"--site"}});
    // On a machine where the site is installed, bitlab has a second place to find it, so the
    // message for a missing site can only be checked where that place is empty. The message names
    // both places, the one beside its own folder first.
    if (!fs::exists(fs::path(BITLAB_INSTALLED_SITE_DIR) / "index.html")) {
        EXPECT_EQ(missing.exitStatus, 1);
        EXPECT_EQ(missing.out, "");
        EXPECT_EQ(missing.err, "bitlab: the web site is not installed in " + (root / "share/bitlab/site").string() +
                                   " or " BITLAB_INSTALLED_SITE_DIR "\n"
                                   "To build it from the sources (with Emscripten), in their folder:\n"
                                   "  cmake --preset web && cmake --build --preset web\n");
    }

    // From here on the site is there: a folder with an index.html of one line is enough for --site
    // to print its path.
    fs::create_directories(root / "share/bitlab/site");
    std::ofstream(root / "share/bitlab/site/index.html") << "<!doctype html>\n";
    const auto found =
        runProgram((root / "bin" / "bitlab").string(), "", {.timeoutSeconds = 5, .arguments = {"--site"}});
    // Checked whether or not a site is installed on this machine: the one beside bitlab's own
    // folder is to be taken first.
    EXPECT_EQ(found.exitStatus, 0);
    EXPECT_EQ(found.out, (root / "share/bitlab/site").string() + "\n");
    EXPECT_EQ(found.err, "");
    // Reached after failed checks as well, since EXPECT_EQ records a failure and goes on; an
    // ASSERT above would leave the folder behind.
    fs::remove_all(root);
}

// A bitlab built from the sources (SOURCES/build-run/bin) finds the web
// build's site beside its own build (SOURCES/build-web/site).
TEST(Bitlab, SiteOfASourceBuildIsTheWebBuildBesideIt)
{
    namespace fs = std::filesystem;
    const fs::path sources =
        fs::canonical(fs::temp_directory_path()) / ("bitlab-sources-" + std::to_string(::getpid()));
    fs::remove_all(sources);
    // The program lies two folders below the sources, as in a real build, and the site two below
    // them in build-web. bitlab is given neither path and must get from one to the other by
    // itself.
    fs::create_directories(sources / "build-run/bin");
    fs::copy_file(kBitlab, sources / "build-run/bin/bitlab");
    fs::create_directories(sources / "build-web/site");
    std::ofstream(sources / "build-web/site/index.html") << "<!doctype html>\n";
    const auto found =
        runProgram((sources / "build-run/bin/bitlab").string(), "", {.timeoutSeconds = 5, .arguments = {"--site"}});
    // With a site installed on this machine the answer may be that one, so the result is checked
    // only when there is none. The test above has no such condition for its found site.
    if (!fs::exists(fs::path(BITLAB_INSTALLED_SITE_DIR) / "index.html")) {
        EXPECT_EQ(found.exitStatus, 0);
        EXPECT_EQ(found.out, (sources / "build-web/site").string() + "\n");
    }
    fs::remove_all(sources);
}

}  // namespace
