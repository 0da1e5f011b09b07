// Every program answers --help and --version, refuses any other argument
// with a usage line and status 2, and bitlab lists and starts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.hpp"

namespace {

using bitlab::test::realProgramPath;
using bitlab::test::runProgram;

const std::string kVersion = BITLAB_VERSION;

const std::vector<std::string> kPrograms = {
    "showword",  "maskshow", "logicdemo", "slidedemo",    "groupfmt", "opguide",   "assignguide",
    "splitsum",  "reflect",  "reflectkey", "divsteps",    "patterntable", "spin8", "spin32",
    "wordpack",  "shortpack", "padcipher", "trickmenu",   "carddeck", "oddpair",
};

class CommandLine : public testing::TestWithParam<std::string> {};

TEST_P(CommandLine, AnswersHelpVersionAndRefusesOtherArguments)
{
    const std::string& name = GetParam();
    const auto version = runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = {"--version"}});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, name + " (bitlab) " + kVersion + "\n");
    EXPECT_EQ(version.err, "");

    const auto help = runProgram(realProgramPath(name), "", {.timeoutSeconds = 5, .arguments = {"--help"}});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_EQ(help.out.rfind(name + " (bitlab) shows ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("\nInput: "), std::string::npos);
    EXPECT_NE(help.out.find("\nExit status: "), std::string::npos);
    EXPECT_EQ(help.err, "");

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"-x"}, {"input.txt"}, {"--help", "--version"}, {"--versions"}}) {
        const auto refused = runProgram(realProgramPath(name), "5\n", {.timeoutSeconds = 5, .arguments = wrong});
        EXPECT_EQ(refused.exitStatus, 2) << wrong.front();
        EXPECT_EQ(refused.out, "") << "the program does not run";
        EXPECT_EQ(refused.err, "usage: " + name + " [--help | --version]   (started without arguments it runs)\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

const std::string kBitlab = realProgramPath("bitlab");

TEST(Bitlab, ListsEveryProgramWithWhatItShows)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--help"}}) {
        const auto run = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = arguments});
        EXPECT_EQ(run.exitStatus, 0);
        for (const std::string& name : kPrograms) {
            EXPECT_NE(run.out.find("\n  " + name + " "), std::string::npos) << name;
        }
        EXPECT_NE(run.out.find("  showword      an unsigned integer and its 32 bits\n"), std::string::npos);
    }
}

TEST(Bitlab, StartsAProgramByNameWithItsArguments)
{
    const auto run = runProgram(kBitlab, "5\n", {.timeoutSeconds = 5, .arguments = {"showword"}});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "Enter an unsigned integer:          5 = 00000000 00000000 00000000 00000101 \n"
                       "Press any key to continue . . . \n");
    const auto version = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"spin8", "--version"}});
    EXPECT_EQ(version.out, "spin8 (bitlab) " + kVersion + "\n");
}

TEST(Bitlab, RefusesAnUnknownNameAndGivesItsVersion)
{
    const auto unknown = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"sh"}});
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_EQ(unknown.err.rfind("bitlab: no program named \"sh\".\n", 0), 0u) << unknown.err;
    const auto version = runProgram(kBitlab, "", {.timeoutSeconds = 5, .arguments = {"--version"}});
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_EQ(version.out, "bitlab " + kVersion + "\n");
}

}  // namespace
