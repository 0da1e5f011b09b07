// The programs on a terminal when the user stops them: a signal during a
// key wait or a delay leaves the terminal as it was, output that nobody
// reads ends a program quietly at once, and no program starts a process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/pty_session.hpp"
#include "support/run_program.hpp"

namespace {

using bitlab::test::PtyOptions;
using bitlab::test::PtySession;
using bitlab::test::realProgramPath;

// The sequence must arrive whole and in this order, since the test searches for it as one string.
// ESC[0m resets the attributes, OSC 110 and 111 reset the default foreground and background
// colours, OSC 2 with an empty text clears the title, and CSI 23;0t takes the saved title back
// from the terminal's stack.
const std::string kGiveBackColours = "\x1b[0m\x1b]110\x1b\\\x1b]111\x1b\\\x1b]2;\x07\x1b[23;0t";
// The same ending without OSC 110 and 111, expected of the divsteps cases, where no reset of the
// default colours is asked for.
const std::string kGiveBackAttributesAndTitle = "\x1b[0m\x1b]2;\x07\x1b[23;0t";

// Selects which terminal mode the test waits for before it sends the signal: ForAKey leads to
// waitForKeyMode, InADelay to waitForQuietMode.
enum class Waits { ForAKey, InADelay };

// One moment at which a program is stopped: what brings it there, how the test recognises the
// moment, and what the program must write on its way out.
struct Stop {
    std::string label;
    std::string program;
    std::string typed;      // what the user types first
    std::string reached;    // output that shows the wait or delay has begun
    std::string typedNext;  // a key typed at the key wait after that
    Waits waits;            // what the program does when the signal comes
    // Empty means more than "nothing to check": the whole output of the run must then be free of
    // escape sequences, apart from the paste marking of line reads.
    std::string givenBack;  // the sequence that must follow the signal
    // allStops overwrites this default in each case it builds.
    int signalNumber = SIGINT;
};

// GoogleTest finds this overload by the argument's type and names a failing case by its label
// instead of dumping the fields.
void PrintTo(const Stop& stop, std::ostream* os)
{
    *os << stop.label;
}

// Crosses the eight states with three signals, which gives 24 cases. Each label gets the signal's
// name as a suffix, so maskshow_delay becomes maskshow_delay_SIGINT, and so on; the labels serve
// as test names, so they must stay unique and hold only letters, digits and underscores.
std::vector<Stop> allStops()
{
    // Both reflect states stop at the same text, "Press key for more". The first is signalled in
    // that key wait; the second types a blank there, which takes the program on into the delay
    // after it.
    const std::vector<Stop> states = {
        {"maskshow_delay", "maskshow", "4294967295\r", "of 4294967295 = 1", "", Waits::InADelay, ""},
        {"maskshow_pause", "maskshow", "5\r", "Press any key to continue . . . ", "", Waits::ForAKey, ""},
        {"reflect_key_wait", "reflect", "5\r", "Press key for more", "", Waits::ForAKey, ""},
        {"reflect_delay", "reflect", "5\r", "Press key for more", " ", Waits::InADelay, ""},
        {"divsteps_delay", "divsteps", "999999999\r", "\xd0\xb4\xd0\xb5\xd0\xbb\xd0\xb8\xd1\x82\xd0\xb5\xd0\xbb = 2",
         "", Waits::InADelay, kGiveBackAttributesAndTitle},
        {"divsteps_pause", "divsteps", "1\rn\r", "Press any key to continue . . . ", "", Waits::ForAKey,
         kGiveBackAttributesAndTitle},
        {"patterntable_typing", "patterntable", "", "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb3", "", Waits::InADelay,
         kGiveBackColours},
        {"spin8_final_key", "spin8", "5\r0\rn\r", "Enter Y/N: ", "", Waits::ForAKey, ""},
    };
    std::vector<Stop> stops;
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        // Taken by value on purpose: the signal and the longer label belong to this copy, and the
        // state must be unchanged when the next signal's turn comes.
        for (Stop stop : states) {
            stop.signalNumber = signalNumber;
            stop.label += std::string("_") + (signalNumber == SIGINT    ? "SIGINT"
                                              : signalNumber == SIGTERM ? "SIGTERM"
                                                                        : "SIGHUP");
            stops.push_back(stop);
        }
    }
    return stops;
}

class StoppedBySignal : public testing::TestWithParam<Stop> {};

// Brings the program to the state, makes sure by the terminal's mode that the wait or delay has
// really begun, sends the signal, and then checks three things: how the process ended, the
// terminal modes it left, and the sequences it wrote.
TEST_P(StoppedBySignal, LeavesTheTerminalAsItWas)
{
    const Stop& stop = GetParam();
    PtySession session(realProgramPath(stop.program));
    session.type(stop.typed);
    ASSERT_TRUE(session.waitFor(stop.reached, 10)) << session.output();
    // Marks the output seen so far, so that the giving back is looked for only in what comes
    // later. An equal sequence written earlier in the run cannot satisfy the check.
    const auto before = session.output().size();
    if (!stop.typedNext.empty()) {
        // The text on the screen does not yet show that the program is reading a key. Waiting for
        // the mode makes sure that the next key answers this wait.
        ASSERT_TRUE(session.waitForKeyMode());
        session.type(stop.typedNext);
    }
    // The expected text can appear before the program has changed the terminal's modes. A signal
    // sent in that gap would find nothing to restore, and the test would pass without testing
    // anything.
    ASSERT_TRUE(stop.waits == Waits::ForAKey ? session.waitForKeyMode() : session.waitForQuietMode())
        << "the wait or delay has begun";
    // Tells a program that finished too early apart from one that handles the signal wrongly;
    // otherwise both would show up as a wrong signal below.
    ASSERT_TRUE(session.running()) << "ended before the signal";
    session.sendSignal(stop.signalNumber);
    ASSERT_TRUE(session.waitExit());
    // The process must end by the signal itself, so that its parent sees a death by SIGINT,
    // SIGTERM or SIGHUP and not an ordinary exit status.
    EXPECT_EQ(session.signal(), stop.signalNumber);
    EXPECT_TRUE(bitlab::test::sameModes(bitlab::test::freshTerminalModes(), session.modes()));
    const std::string after = session.output().substr(before);
    if (stop.givenBack.empty()) {
        // Line reads ask the terminal to mark pastes, and stop asking after.
        const std::string output = bitlab::test::withoutPasteMarking(session.output());
        // Looks at the whole output, not only the part after the signal: a program that is
        // expected to give nothing back must not have changed anything earlier either.
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << "this program changes nothing on the screen";
    } else {
        EXPECT_NE(after.find(stop.givenBack), std::string::npos) << "colours, attributes and title given back";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, StoppedBySignal, testing::ValuesIn(allStops()),
                         [](const testing::TestParamInfo<Stop>& param) { return param.param.label; });

// --- output that nobody reads --------------------------------------------------

struct ClosedOutput {
    std::string program;
    std::string input;
};

void PrintTo(const ClosedOutput& c, std::ostream* os)
{
    *os << c.program;
}

// The second parameter says whether the program is started with SIGPIPE ignored.
class ClosedPipe : public testing::TestWithParam<std::tuple<ClosedOutput, bool>> {};

// An ignored signal stays ignored across exec, and a write to a closed pipe then fails with EPIPE
// instead of ending the process. The test expects a death by SIGPIPE in both settings, so an
// inherited "ignore" must make no difference to how the program ends.
TEST_P(ClosedPipe, EndsQuietlyAtOnce)
{
    const auto& [c, ignored] = GetParam();
    const PtyOptions options{.standardInput = c.input, .closedStandardOutput = true, .ignoreBrokenPipe = ignored};
    PtySession session(realProgramPath(c.program), options);
    // The short limit is part of the check: no key is ever typed here, so a program that stops at
    // its closing pause would run into it.
    ASSERT_TRUE(session.waitExit(3)) << "still running, waiting for a key in front of a closed pipe";
    EXPECT_EQ(session.signal(), SIGPIPE);
    EXPECT_EQ(session.output(), "") << "nothing is said on the terminal";
}

// A long valid input for oddpair: the count 100000, then each number from 0 to 49999 twice, one
// value to a line. That is 577787 bytes. Every value occurs an even number of times.
std::string manyValues()
{
    std::string text = "100000\n";
    for (int i = 0; i < 50000; ++i) {
        text += std::to_string(i) + "\n" + std::to_string(i) + "\n";
    }
    return text;
}

// Three programs with both settings of SIGPIPE, six cases in all.
INSTANTIATE_TEST_SUITE_P(Programs, ClosedPipe,
                         testing::Combine(testing::Values(ClosedOutput{"padcipher", ""},
                                                          ClosedOutput{"oddpair", manyValues()},
                                                          ClosedOutput{"showword", "5\n"}),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<ClosedOutput, bool>>& param) {
                             // The suffix keeps the two cases of one program apart, as in
                             // padcipher and padcipher_sigpipe_ignored; GoogleTest does not accept
                             // the same name twice.
                             return std::get<0>(param.param).program +
                                    (std::get<1>(param.param) ? "_sigpipe_ignored" : "");
                         });

// --- no process started ------------------------------------------------------------

struct ValidRun {
    std::string program;
    std::string input;
};

void PrintTo(const ValidRun& run, std::ostream* os)
{
    *os << run.program << " on \"" << run.input << "\"";
}

// Inputs that carry each program to its normal end. Two suites use this table and take the
// program's name as the test name, so a program may stand here only once. For oddpair, 6 is the
// count and 1 1 2 3 3 5 the values, which leaves 2 and 5 as the odd ones.
const std::vector<ValidRun> kValidRuns = {
    {"showword", "5\n"},        {"maskshow", "5\n"},
    {"logicdemo", ""},          {"slidedemo", ""},
    {"groupfmt", "255 0\n"},    {"opguide", "45 2\n"},
    {"assignguide", "54 3\n"},  {"splitsum", "45 y 3 n\n"},
    {"reflect", "17\n"},        {"reflectkey", "17\n"},
    {"divsteps", "10 y 5 n\n"}, {"patterntable", "3\n"},
    {"spin8", "5 0 y 1 n\n"},   {"spin32", "5 0 y 1 n\n"},
    {"wordpack", ""},           {"shortpack", ""},
    {"padcipher", ""},          {"trickmenu", "1 3 4 5 5 abc 6 8 8\n"},
    {"carddeck", ""},           {"oddpair", "6 1 1 2 3 3 5\n"},
};

class NoProcessStarted : public testing::TestWithParam<ValidRun> {};

// Runs the program under a filter that forbids new processes and threads; an attempt to start one
// shows as a signal that ended the run. The check of standard error also covers the filter's own
// installation.
TEST_P(NoProcessStarted, WholeRun)
{
    // Asked before the run, because without a filter a program that starts a process would pass
    // unnoticed.
    if (!bitlab::test::newProcessesCanBeForbidden()) {
        GTEST_SKIP() << "this system refuses a seccomp filter: no process start can be caught here";
    }
    const ValidRun& run = GetParam();
    bitlab::test::RunOptions options;
    options.forbidNewProcesses = true;
    const auto result = bitlab::test::runProgram(bitlab::test::programPath(run.program), run.input, options);
    EXPECT_EQ(result.signal, 0) << run.program << " started a process or a thread";
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.err, "") << "the filter was installed and the program said nothing on standard error";
}

INSTANTIATE_TEST_SUITE_P(Programs, NoProcessStarted, testing::ValuesIn(kValidRuns),
                         [](const testing::TestParamInfo<ValidRun>& param) { return param.param.program; });

// --- output that cannot be written ------------------------------------------------

struct FailedOutput {
    std::string program;
    std::string input;
    std::string outputTo;  // "-": standard output closed
    // The system's text for the error: a write to /dev/full fails with ENOSPC, a write to a closed
    // descriptor with EBADF.
    std::string reason;
};

void PrintTo(const FailedOutput& c, std::ostream* os)
{
    *os << c.program << " > " << c.outputTo;
}

class FailedOutputEnds : public testing::TestWithParam<FailedOutput> {};

// A write error must end the program in an orderly way: no signal, no hang, status 74 (EX_IOERR of
// sysexits.h), and exactly one line on standard error that names the program and the reason.
TEST_P(FailedOutputEnds, WithStatus74AndOneLine)
{
    const FailedOutput& c = GetParam();
    const auto run =
        bitlab::test::runProgram(realProgramPath(c.program), c.input, {.timeoutSeconds = 10, .outputTo = c.outputTo});
    // Fatal, since the exit status and the messages of a run that had to be cut off say nothing
    // about how it handles the error.
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 74) << "EX_IOERR, not a success";
    EXPECT_EQ(run.err, c.program + ": cannot write the output: " + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, FailedOutputEnds,
                         testing::Values(FailedOutput{"showword", "5\n", "/dev/full", "No space left on device"},
                                         FailedOutput{"groupfmt", "255 0\n", "/dev/full", "No space left on device"},
                                         FailedOutput{"padcipher", "", "/dev/full", "No space left on device"},
                                         FailedOutput{"trickmenu", "1 3 8\n", "/dev/full", "No space left on device"},
                                         FailedOutput{"showword", "5\n", "-", "Bad file descriptor"}),
                         [](const testing::TestParamInfo<FailedOutput>& param) {
                             // showword is run against both kinds of output, so its name alone
                             // would occur twice; the suffix gives showword_full and
                             // showword_closed.
                             return param.param.program + (param.param.outputTo == "-" ? "_closed" : "_full");
                         });

// --- delays, where nobody watches ---------------------------------------------------

// Output into a file: the delays that pace the screen are skipped, and the
// bytes are the same as with them.
// A delay is seen as the program sleeping in the system, which only
// /proc/PID/syscall shows.
void needSystemCalls()
{
    if (!bitlab::test::systemCallsVisible()) {
        // GTEST_SKIP returns from this function only, not from the test that called it. That is
        // why each caller asks IsSkipped() next and returns by itself.
        GTEST_SKIP() << "this system does not show a process's system call (/proc/PID/syscall): no delay can be seen";
    }
}

TEST(Delays, RedirectedOutputTakesNoDelay)
{
    needSystemCalls();
    if (IsSkipped()) {
        return;
    }
    const auto run = bitlab::test::runProgram(realProgramPath("patterntable"), "3\n", {.stopAtFirstDelay = true});
    EXPECT_FALSE(run.delayed) << "patterntable paced a table that nobody watches";
    EXPECT_EQ(run.exitStatus, 0);
}

// Takes three runs. The first only shows that a delay happens, and is to stop there, so its output
// is no use for comparing. The other two run to the end, with and without the delays, and must
// write the same bytes.
TEST(Delays, BitlabDelaysOnKeepsThemAndTheBytesAreTheSame)
{
    needSystemCalls();
    if (IsSkipped()) {
        return;
    }
    const std::string maskshow = realProgramPath("maskshow");
    const auto paced =
        bitlab::test::runProgram(maskshow, "5\n", {.environment = {"BITLAB_DELAYS=on"}, .stopAtFirstDelay = true});
    EXPECT_TRUE(paced.delayed) << "BITLAB_DELAYS=on keeps the delays of redirected output";
    const auto watched = bitlab::test::runProgram(maskshow, "5\n", {.environment = {"BITLAB_DELAYS=on"}});
    const auto unwatched = bitlab::test::runProgram(maskshow, "5\n");
    EXPECT_EQ(watched.exitStatus, 0);
    EXPECT_EQ(watched.out, unwatched.out);
    // Equal outputs could also be equally cut short; the closing prompt shows that the compared
    // text reaches the end of the program.
    EXPECT_NE(unwatched.out.find("Press any key"), std::string::npos);
}

// Every spelling of on keeps the delays of redirected output; an unknown
// value is said once and the default kept (no delay into a file).
TEST(Delays, BitlabDelaysTakesTheUsualSpellingsOfOnAndOff)
{
    needSystemCalls();
    if (IsSkipped()) {
        return;
    }
    const std::string maskshow = realProgramPath("maskshow");
    // The spellings mix upper and lower case, so the value has to be compared without regard to
    // case. The exit status is left unchecked here because these runs are to stop at their first
    // delay.
    for (const std::string on : {"ON", "On", "1", "yes", "TRUE"}) {
        const auto run = bitlab::test::runProgram(maskshow, "5\n",
                                                  {.environment = {"BITLAB_DELAYS=" + on}, .stopAtFirstDelay = true});
        EXPECT_TRUE(run.delayed) << "BITLAB_DELAYS=" << on;
        // An accepted spelling must be silent, which separates it from a value that is merely
        // ignored.
        EXPECT_EQ(run.err, "") << "BITLAB_DELAYS=" << on;
    }
    for (const std::string off : {"OFF", "0", "No", "false"}) {
        const auto run = bitlab::test::runProgram(maskshow, "5\n",
                                                  {.environment = {"BITLAB_DELAYS=" + off}, .stopAtFirstDelay = true});
        EXPECT_FALSE(run.delayed) << "BITLAB_DELAYS=" << off;
        EXPECT_EQ(run.err, "") << "BITLAB_DELAYS=" << off;
    }
    const auto unknown = bitlab::test::runProgram(
        maskshow, "5\n", {.environment = {"BITLAB_DELAYS=sometimes"}, .stopAtFirstDelay = true});
    EXPECT_FALSE(unknown.delayed);
    EXPECT_EQ(unknown.exitStatus, 0);
    // Comparing the whole of standard error, and not searching in it, also proves that the line is
    // said only once.
    EXPECT_EQ(unknown.err, "maskshow: BITLAB_DELAYS='sometimes' is neither on nor off; it is ignored\n");
}

// On a terminal the line about a BITLAB_DELAYS that means nothing comes
// first, on its own line, before the program writes anything.
TEST(Delays, AValueThatMeansNothingIsSaidAtStartUpOnALineOfItsOwn)
{
    PtySession session(realProgramPath("showword"), {.environment = {"BITLAB_DELAYS=bogus"}});
    ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
    // Standard output and standard error share the terminal here, so their order can be seen. The
    // line ends in \r\n because the terminal driver puts a carriage return before each newline.
    EXPECT_NE(session.output().find("showword: BITLAB_DELAYS='bogus' is neither on nor off; it is ignored\r\n"
                                    "Enter an unsigned integer: "),
              std::string::npos)
        << session.output();
    session.type("5\r");
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("x");
    ASSERT_TRUE(session.waitExit());
    const std::string out = session.output();
    // The inner find gives the first mention and the outer one starts a character after it, so
    // npos means that there is no second.
    EXPECT_EQ(out.find("BITLAB_DELAYS", out.find("BITLAB_DELAYS") + 1), std::string::npos) << "said once";
}

// On a terminal a delay shows as the quiet mode (no echo); with
// BITLAB_DELAYS=off the program never enters it.
TEST(Delays, BitlabDelaysOffDropsThemOnATerminal)
{
    if (!bitlab::test::systemCallsVisible()) {
        GTEST_SKIP() << "this system does not show a process's system call (/proc/PID/syscall): a delay cannot be seen";
    }
    // The run with the delays kept is the control: it shows that the loop below can catch a delay
    // at all. Without it, the run with BITLAB_DELAYS=off would pass even if the loop never saw
    // anything.
    for (const bool kept : {true, false}) {
        PtyOptions options;
        if (!kept) {
            options.environment = {"BITLAB_DELAYS=off"};
        }
        PtySession session(realProgramPath("maskshow"), options);
        ASSERT_TRUE(session.waitFor("Enter an unsigned integer: "));
        session.type("5\r");
        bool quiet = false;
        // Each waitFor with its 0.001 second limit serves as the pause between two looks at the
        // terminal, until the closing prompt appears. One look that finds the program in a delay
        // is enough, as quiet then stays true.
        for (int looked = 0; !session.waitFor("Press any key", 0.001); ++looked) {
            const struct termios modes = session.modes();
            // A delay: no echo, no line editing, and the program asleep.
            quiet = quiet || ((modes.c_lflag & (ECHO | ICANON)) == 0 && bitlab::test::asleep(session.pid()));
            ASSERT_TRUE(session.running()) << session.output();
            // Bounds the loop when the prompt never comes: 20000 looks of about a millisecond are
            // some 20 seconds.
            ASSERT_LT(looked, 20000) << "no pause after the bits: " << session.output();
        }
        EXPECT_EQ(quiet, kept) << (kept ? "the delays are kept on a terminal" : "BITLAB_DELAYS=off drops them");
        session.type("x");
        ASSERT_TRUE(session.waitExit());
    }
}

// --- the recorder of the test builds ------------------------------------------------

TEST(Recorder, NotesOnlyWhereTheVariableNamesADescriptor)
{
    // These tests take the program from programPath, the test build, since it is the one with the
    // recorder in it.
    const std::string showword = bitlab::test::programPath("showword");
    const auto noted = bitlab::test::runProgram(showword, "5\n");
    // Fatal, because the next line reads the first event, which an empty list does not have.
    ASSERT_EQ(noted.events.size(), 1u);
    EXPECT_EQ(noted.events[0].event, "key");
    const auto unnoted = bitlab::test::runProgram(showword, "5\n", {.environment = {"BITLAB_EVENTS_FD="}});
    // An empty BITLAB_EVENTS_FD replaces the runner's own setting. The recorder must go by the
    // variable and not try a descriptor just because it is open.
    EXPECT_TRUE(unnoted.events.empty()) << "the runner's descriptor 3 is open, but not named";
    // Recording must leave the program's own output untouched.
    EXPECT_EQ(unnoted.out, noted.out);
}

// Standard output into a pipe: no offset to place the notes at, and the
// recorder says so.
TEST(Recorder, SaysWhenStandardOutputIsNotAFile)
{
    // mkdtemp writes the folder's final name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/bitlab-recorder-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/out";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is opened before the program runs, since opening a FIFO for writing blocks
    // until it has a reader. O_NONBLOCK lets this open return although there is no writer yet. It
    // stays open for the whole run: without a reader the program's writes would raise SIGPIPE.
    // Nothing is read from it, so the output has to fit into the pipe's buffer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto run = bitlab::test::runProgram(bitlab::test::programPath("showword"), "5\n", {.outputTo = fifo});
    ::close(reader);
    ::unlink(fifo.c_str());
    ::rmdir(folder);
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_EQ(run.events.size(), 1u);
    // A pipe has no file position, so the event is still recorded, with -1 in place of an offset.
    EXPECT_EQ(run.events[0].offset, -1);
    EXPECT_EQ(run.err, "showword: the recorder cannot place its events: standard output is not a file\n");
}

// --- a table that cannot be allocated -----------------------------------------------

TEST(Patterntable, TableBeyondTheAddressSpaceLimitIsRefused)
{
    // AddressSanitizer reserves a very large range of addresses for its shadow memory at start-up,
    // far beyond the limit set below.
    if (bitlab::test::underAddressSanitizer()) {
        GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit";
    }
    for (const std::string n : {"22", "25", "26", "30"}) {
        // The limit is 200000 KiB, or 204800000 bytes, for the whole address space of the program,
        // its code and libraries included.
        const auto run = bitlab::test::runProgram(bitlab::test::programPath("patterntable"), n + "\n",
                                                  {.addressSpaceLimit = 200000ull * 1024});
        // The refusal is an ordinary answer of the program: it ends by itself with status 0, not
        // by a signal from a failed allocation.
        EXPECT_EQ(run.signal, 0) << "n = " << n;
        EXPECT_EQ(run.exitStatus, 0) << "n = " << n;
        // "Таблицата не се побира в паметта на този компютър." in Windows-1251.
        EXPECT_NE(run.out.find("\xd2\xe0\xe1\xeb\xe8\xf6\xe0\xf2\xe0 \xed\xe5 \xf1\xe5 \xef\xee\xe1\xe8\xf0\xe0"),
                  std::string::npos)
            << "n = " << n;
        EXPECT_NE(run.out.find("Press any key to continue . . . "), std::string::npos) << "the normal end";
    }
}

}  // namespace

// --- key waits, where nobody sees the prompt --------------------------------------

// A run as `PROGRAM < answers > file` at a terminal: the key waits return at
// once (their prompts went into the file), so the program ends by itself and
// the file holds what the same run writes without any terminal. The pad of
// padcipher is drawn from a fixed second in both runs.
std::vector<std::string> fixedSecond()
{
    // The environment for comparing two runs byte for byte. The preloaded library gives both the
    // same second. AddressSanitizer by default refuses to start when another library is loaded
    // ahead of its runtime, and verify_asan_link_order=0 turns that check off for builds that use
    // it.
    return {"LD_PRELOAD=" + bitlab::test::fixedTimeLibrary(), "BITLAB_FIXED_TIME=1000000000",
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

class UnseenKeyWaits : public testing::TestWithParam<ValidRun> {};

// Runs the program twice on the same input, once at a terminal with its output captured and once
// without any terminal, and expects the same bytes and the same status. No key is typed in the
// first run, so a key wait that does not return by itself runs into the time limit.
TEST_P(UnseenKeyWaits, EndWithoutAKeyWhenTheOutputGoesToAFile)
{
    const ValidRun& run = GetParam();
    const std::string program = realProgramPath(run.program);
    PtySession session(program,
                       {.standardInput = run.input, .environment = fixedSecond(), .captureStandardOutput = true});
    ASSERT_TRUE(session.waitExit(10)) << run.program << " waits for a key whose prompt went into the file";
    const auto alone = bitlab::test::runProgram(program, run.input, {.environment = fixedSecond()});
    EXPECT_EQ(session.standardOutput(), alone.out);
    EXPECT_EQ(session.status(), alone.exitStatus);
    // output() is what reached the terminal, while standardOutput() is what was captured; a prompt
    // sent to the terminal instead of the file would show here.
    EXPECT_EQ(session.output(), "") << "nothing reaches the terminal";
}

INSTANTIATE_TEST_SUITE_P(Programs, UnseenKeyWaits, testing::ValuesIn(kValidRuns),
                         [](const testing::TestParamInfo<ValidRun>& param) { return param.param.program; });

// The answers typed at the terminal, the output in a file: the same.
TEST(UnseenKeyWaits, EndWithoutAKeyWhenTheAnswersAreTypedAndTheOutputGoesToAFile)
{
    // The answers stand one to a line, as a person would enter them. None of these is padcipher,
    // so the runs can be compared without the fixed second.
    const std::vector<ValidRun> typed = {{"patterntable", "3\n"}, {"spin8", "5\n0\nn\n"}, {"reflectkey", "3\n"}};
    for (const ValidRun& run : typed) {
        const std::string program = realProgramPath(run.program);
        PtySession session(program, {.captureStandardOutput = true});
        std::string keys = run.input;
        // The Enter key sends a carriage return, so the typed form of "5\n0\nn\n" is "5\r0\rn\r".
        // The run without a terminal gets the newlines as they are.
        std::replace(keys.begin(), keys.end(), '\n', '\r');
        session.type(keys);
        ASSERT_TRUE(session.waitExit(10)) << run.program << " waits for a key after the answers";
        const auto alone = bitlab::test::runProgram(program, run.input);
        EXPECT_EQ(session.standardOutput(), alone.out) << run.program;
        EXPECT_EQ(session.status(), alone.exitStatus) << run.program;
    }
}

// BITLAB_DELAYS=on treats the output as watched (a run piped into tee):
// the key wait is kept, and a typed key ends it.
TEST(UnseenKeyWaits, BitlabDelaysOnKeepsThem)
{
    PtySession session(realProgramPath("showword"),
                       {.standardInput = "5\n", .environment = {"BITLAB_DELAYS=on"}, .captureStandardOutput = true});
    // Standard input holds only the number, so the key that ends the pause has to come from the
    // terminal. Waiting for the key mode first shows that the pause is really kept, and that the
    // key is typed into it.
    ASSERT_TRUE(session.waitForKeyMode()) << "the pause waits for a key";
    session.type("x");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
    // Even with a key wait that is kept, the prompt goes into the captured output, followed by a
    // line end.
    EXPECT_NE(session.standardOutput().find("Press any key to continue . . . \n"), std::string::npos);
}
