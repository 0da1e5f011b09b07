// Programs as a person types into them on a terminal, and oddpair fed
// through a pipe that stays open: the answer comes as soon as the input
// that it needs is there, never only at the end of the input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_session.hpp"
#include "support/run_program.hpp"

namespace {

using bitlab::test::PtySession;
using bitlab::test::realProgramPath;

// --- spin32 (spin8, typed in each locale: locale_test.cpp) -----------------------

TEST(RotationOnATerminal, Spin32ExitsWithTheKeyCode)
{
    PtySession session(realProgramPath("spin32"));
    ASSERT_TRUE(session.waitFor("integer number: "));
    session.type("5\r1\rN\r");
    ASSERT_TRUE(session.waitFor("Enter Y/N: "));
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("A");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 'A');
}

// --- padcipher -----------------------------------------------------------------------

TEST(Padcipher, OnATerminalNoRawControlByteArrives)
{
    PtySession session(realProgramPath("padcipher"));
    ASSERT_TRUE(session.waitFor("Press any key to continue . . . "));
    session.type(" ");
    ASSERT_TRUE(session.waitExit());
    for (const char c : session.output()) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_FALSE(byte < 32 && byte != '\n' && byte != '\r' && byte != '\a' && byte != '\b' && byte != '\t')
            << "raw control byte " << static_cast<int>(byte);
        EXPECT_NE(byte, 127);
    }
}

// --- oddpair ---------------------------------------------------------------------------

const std::string kRecordedPause = "Press any key to continue . . . \n";

// oddpair's test build, its input parts written through a pipe that stays
// open: what it printed once it ended by itself, or "" if it did not end.
std::string oddpairThroughOpenPipe(const std::vector<std::string>& parts)
{
    const auto run =
        bitlab::test::runProgram(bitlab::test::programPath("oddpair"), "", {.timeoutSeconds = 10, .inputParts = parts});
    if (run.readsNotVisible) {
        ADD_FAILURE() << "this system does not show whether a process waits in a read (/proc/PID/syscall)";
    }
    return run.timedOut || run.exitStatus != 0 ? "" : run.out;
}

TEST(Oddpair, AnswersWhileThePipeIsStillOpen)
{
    EXPECT_EQ(oddpairThroughOpenPipe({"4 1 1 2 3\n"}), "2 3" + kRecordedPause);
    EXPECT_EQ(oddpairThroughOpenPipe({"4\n", "1 1\n", "2 3\n"}), "2 3" + kRecordedPause);
}

TEST(Oddpair, ValueSplitBetweenTwoReadsIsOneValue)
{
    // 7 7 123 5: the odd ones are 5 and 123; read as 12 and 3 it would be 3 and 12.
    EXPECT_EQ(oddpairThroughOpenPipe({"4 7 7 12", "3 5\n"}), "5 123" + kRecordedPause);
    EXPECT_EQ(oddpairThroughOpenPipe({"2 -", "9223372036854775", "808 0\n"}),
              "-9223372036854775808 0" + kRecordedPause);
    EXPECT_EQ(oddpairThroughOpenPipe({"2 0000000000", "00000000000000000000", "0042 7\n"}), "7 42" + kRecordedPause);
}

TEST(Oddpair, TypedLineByLineAnswersBeforeTheEndOfInput)
{
    PtySession session(realProgramPath("oddpair"));
    session.type("4\r");
    ASSERT_TRUE(session.waitFor("4\r\n"));
    session.type("1 1 2 3\r");
    ASSERT_TRUE(session.waitFor("2 3Press any key to continue . . . "))
        << "the answer comes with the last value's line end";
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

// --- a line typed at the terminal ------------------------------------------------------
// The terminal driver keeps about 4 KB of a line; the layer's line editor
// takes a line of any length.

TEST(TypedLine, APastedLineOfFortyThousandCharactersArrivesWhole)
{
    // 1000 values twice each, then 7 and 123456789 once: 2002 values of 19
    // or 20 characters.
    std::string values;
    for (int i = 0; i < 1000; ++i) {
        const std::string value = std::to_string(1000000000000000000LL + i);
        values += value + " " + value + " ";
    }
    values += "123456789 7";
    ASSERT_GT(values.size(), 40000U);
    PtySession session(realProgramPath("oddpair"));
    session.type("2002\r");
    ASSERT_TRUE(session.waitFor("2002\r\n"));
    ASSERT_TRUE(session.waitForLineRead());
    session.paste(values);
    session.type("\r");
    ASSERT_TRUE(session.waitFor("7 123456789Press any key to continue . . . ", 20)) << "every value arrived";
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());
    EXPECT_EQ(session.status(), 0);
}

TEST(TypedLine, BackspaceCtrlWAndCtrlUEditTheLine)
{
    PtySession session(realProgramPath("oddpair"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type("2\r");
    ASSERT_TRUE(session.waitFor("2\r\n"));
    // The next line read has begun: between two reads the terminal's own
    // line editing holds, which would take the keys first.
    ASSERT_TRUE(session.waitForLineRead());
    session.type("9 88\x7f\x17\x15"
                 "3 \xd0\xb6\x7f"
                 "4\r");
    ASSERT_TRUE(session.waitFor("3 4Press any key to continue . . . "))
        << "the line as edited: 9 88, Backspace, Ctrl+W, Ctrl+U, then 3, a Cyrillic letter taken back, 4";
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());
}

// The keys a readline user reaches for: Left and a digit put in the
// middle, Home and Ctrl+K, End, and Up for the line typed before.
TEST(TypedLine, CursorKeysEditInsideTheLineAndUpRecallsTheLineBefore)
{
    PtySession session(realProgramPath("oddpair"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type("2\r");
    ASSERT_TRUE(session.waitFor("2\r\n"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type("5 9\x1b[D1\x1b[H3\x1b[F 8\x1b[D\x1b[D\x0b\r");
    ASSERT_TRUE(session.waitFor("19 35Press any key to continue . . . "))
        << "the line as edited: 5 9, Left, 1, Home, 3, End, a blank and 8, two Left, Ctrl+K: 35 19";
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());

    PtySession again(realProgramPath("oddpair"));
    ASSERT_TRUE(again.waitForLineRead());
    again.type("4\r");
    ASSERT_TRUE(again.waitFor("4\r\n"));
    ASSERT_TRUE(again.waitForLineRead());
    again.type("\x1b[A 4 5 6\r");
    ASSERT_TRUE(again.waitFor("5 6Press any key to continue . . . ")) << "Up brought back the 4 of the first line";
    ASSERT_TRUE(again.waitForKeyMode());
    again.type("k");
    ASSERT_TRUE(again.waitExit());
}

TEST(TypedLine, CtrlDOnAnEmptyLineEndsTheInput)
{
    PtySession session(realProgramPath("oddpair"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type("2\r5\r");
    ASSERT_TRUE(session.waitFor("5\r\n"));
    ASSERT_TRUE(session.waitForLineRead());
    session.type("6\x04");
    session.type("\x7f\x04");
    ASSERT_TRUE(session.waitFor("Value 2 of 2 is missing")) << "Ctrl+D after text is nothing, on an empty line the end";
    ASSERT_TRUE(session.waitForKeyMode());
    session.type("k");
    ASSERT_TRUE(session.waitExit());
}

}  // namespace
