// Output that cannot be written, on every build the tables run against
// (this one's test builds, the Windows build under Wine, the web build in
// node): the run ends with status 74 and one line on standard error that
// names the program, never as a success. (The reason's wording is the
// platform's: the terminal suite checks it here.)
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.hpp"

namespace {

TEST(FailedOutput, EndsWithStatus74AndOneLineThatNamesTheProgram)
{
    for (const auto& [program, input] :
         {std::pair<std::string, std::string>{"showword", "5\n"}, {"groupfmt", "255 0\n"}, {"trickmenu", "1 3 8\n"}}) {
        const auto run = bitlab::test::runProgram(bitlab::test::programPath(program), input, {.outputTo = "/dev/full"});
        ASSERT_FALSE(run.timedOut) << program;
        EXPECT_EQ(run.signal, 0) << program;
        EXPECT_EQ(run.exitStatus, 74) << program << ": EX_IOERR, not a success";
        const std::string start = program + ": cannot write the output: ";
        EXPECT_EQ(run.err.substr(0, start.size()), start) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

}  // namespace
