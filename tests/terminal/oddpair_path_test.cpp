// BITLAB_ODDPAIR_PATH chooses oddpair's fast path. Every value gives the
// same answers; a path this build or processor lacks, or a value that
// names none, is said once on standard error, naming what is missing, and
// the fastest path the machine has is taken. (Which paths a processor has
// is the machine's own: the test accepts either answer for a wide path and
// checks that the line, where there is one, says it as it must.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace {

using bitlab::test::realProgramPath;
using bitlab::test::runProgram;

const char* const kPaths[] = {"avx512", "avx512-bytes", "avx2", "sse2", "portable"};

// A list of each kind a class meets, with its answer: the two values that
// occur an odd number of times, the smaller first.
struct List {
    std::string input;
    std::string answer;
};

std::vector<List> lists()
{
    std::string shortValues = "1002";
    std::string longValues = "1002";
    for (int i = 0; i < 1000; ++i) {
        shortValues += " " + std::to_string(i % 500);
        longValues += " " + std::to_string(4611686018427387000LL + i % 500);
    }
    // Each of them twice so far; then two values once.
    shortValues += " 7 999";
    longValues += " -9223372036854775808 5";
    return {
        {shortValues + "\n", "7 999"},
        {longValues + "\n", "-9223372036854775808 5"},
        {"4 -1 5 5 9223372036854775807\n", "-1 9223372036854775807"},
    };
}

std::string withoutPause(const std::string& out)
{
    return out.substr(0, out.find("Press any key"));
}

bool runsOnThisMachine(const char* path)
{
    const auto run = runProgram(realProgramPath("oddpair"), "2 1 2\n",
                                {.timeoutSeconds = 10, .environment = {std::string("BITLAB_ODDPAIR_PATH=") + path}});
    return run.err.empty();
}

TEST(OddpairPath, EveryPathGivesTheSameAnswers)
{
    EXPECT_TRUE(runsOnThisMachine("portable")) << "every machine has the portable path";
#if defined(__x86_64__)
    EXPECT_TRUE(runsOnThisMachine("sse2")) << "every x86-64 machine has SSE2";
#endif
    for (const char* path : kPaths) {
        for (const List& list : lists()) {
            const auto run =
                runProgram(realProgramPath("oddpair"), list.input,
                           {.timeoutSeconds = 10, .environment = {std::string("BITLAB_ODDPAIR_PATH=") + path}});
            EXPECT_EQ(run.exitStatus, 0) << path;
            EXPECT_EQ(withoutPause(run.out), list.answer) << path;
        }
    }
}

TEST(OddpairPath, APathTheMachineLacksIsSaidAndTheFastestTaken)
{
    for (const char* path : kPaths) {
        const auto run =
            runProgram(realProgramPath("oddpair"), "2 1 2\n",
                       {.timeoutSeconds = 10, .environment = {std::string("BITLAB_ODDPAIR_PATH=") + path}});
        EXPECT_EQ(withoutPause(run.out), "1 2") << path;
        if (run.err.empty()) {
            continue;
        }
        const std::string said = "oddpair: BITLAB_ODDPAIR_PATH=" + std::string(path);
        EXPECT_EQ(run.err.rfind(said, 0), 0u) << run.err;
        EXPECT_TRUE(run.err.find(" needs ") != std::string::npos ||
                    run.err.find(": this build has no such path;") != std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("; the fastest "), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    }
    const auto unknown = runProgram(realProgramPath("oddpair"), "2 1 2\n",
                                    {.timeoutSeconds = 10, .environment = {"BITLAB_ODDPAIR_PATH=fast"}});
    EXPECT_EQ(withoutPause(unknown.out), "1 2");
    EXPECT_EQ(unknown.err.rfind("oddpair: BITLAB_ODDPAIR_PATH='fast' names no path (avx512, avx512-bytes, avx2, "
                                "sse2, portable); the fastest this machine has is taken: ",
                                0),
              0u)
        << unknown.err;
}

}  // namespace
