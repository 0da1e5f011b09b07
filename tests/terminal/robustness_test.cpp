// Every program against what users type: letters where a number belongs,
// huge numbers, a lone sign, Cyrillic, binary garbage, nothing at all, and
// the end of input at every read of a valid run. No run may hang, be killed
// by a signal, write anything to standard error (a sanitizer's report goes
// there) or end with another status than the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/build_tree.hpp"
#include "support/run_program.hpp"

namespace {

using bitlab::test::programPath;
using bitlab::test::runProgram;

struct Profile {
    std::string program;
    int status;                             // of every run: its normal end
    std::vector<std::string> validRun;      // the answers of one valid run, in order
    std::vector<std::string> validAnswers;  // answers it may meet at any read
};

void PrintTo(const Profile& profile, std::ostream* os)
{
    *os << profile.program;
}

const std::vector<Profile> kProfiles = {
    {"showword", 0, {"5"}, {"0", "4294967295", "+12", "77"}},
    {"maskshow", 0, {"5"}, {"0", "4294967295", "2179876355"}},
    {"logicdemo", 0, {}, {"1"}},
    {"slidedemo", 0, {}, {"1"}},
    {"groupfmt", 1, {"255", "-1", "0"}, {"0", "1", "-2147483648", "2147483647", "65536", "16777216"}},
    {"opguide", 0, {"45", "2"}, {"0", "-23", "-1", "33", "-2147483648", "2147483647"}},
    {"assignguide", 0, {"54", "3"}, {"0", "-1", "-2147483648", "101", "31", "2147483647"}},
    {"splitsum", 0, {"45", "y", "255", "n"}, {"0", "255", "256", "-1", "y", "Y", "n"}},
    {"reflect", 0, {"5"}, {"0", "17", "-1", "-2147483648", "40"}},
    {"reflectkey", 0, {"5"}, {"0", "16", "-7", "33"}},
    {"divsteps", 0, {"10", "y", "0", "n"}, {"1", "1073741824", "2147483647", "-1", "y", "Y", "n"}},
    {"patterntable", 0, {"3"}, {"0", "1", "4", "-3", "31", "30", "2147483647"}},
    {"spin8", 0, {"5", "0", "y", "1", "n"}, {"0", "255", "300", "1", "-1", "7", "y", "n", "N", "\xed", "\xcd"}},
    {"spin32", 255, {"5", "0", "y", "1", "n"}, {"0x10", "010", "-1", "4294967295", "1", "0", "y", "n", "\xed"}},
    {"wordpack", 0, {}, {"1"}},
    {"shortpack", 0, {}, {"1"}},
    {"padcipher", 0, {}, {"1"}},
    {"trickmenu",
     1,
     {"1", "3", "3", "-1", "-2", "-3", "5", "abc", "6", "8", "7", "-1", "32", "8"},
     {"1", "2", "3", "4", "5", "6", "7", "0", "9", "-1", "100", "2147483647", "33", "word"}},
    {"carddeck", 0, {}, {"1"}},
    {"oddpair",
     0,
     {"6", "1", "1", "2", "3", "3", "5"},
     {"0", "1", "2", "4", "-1", "9223372036854775807", "-9223372036854775808"}},
};

// What users type besides valid answers.
const std::vector<std::string> kHostileAnswers = {
    "abc",
    "x",
    "Y",
    "-",
    "+",
    "--5",
    "+-3",
    "99999999999999999999999999",
    "4294967296",
    "-4294967296",
    "2147483648",
    "-2147483649",
    "9223372036854775808",
    "0x",
    "0xFFFFFFFFF",
    "1e5",
    "3.14",
    "12abc",
    "\xd0\xbd",
    "\xd1\x87\xd0\xb8\xd1\x81\xd0\xbb\xd0\xbe",
    "\xed",
    "\xcd\xe5",
    "",
    "   ",
};

const std::vector<std::string> kSeparators = {" ", "\n", "\t", "\r\n", "\n\n", ""};

// Bytes of every kind but digits, so that garbage never asks for a table
// of millions of rows.
std::string garbage(std::mt19937& random)
{
    std::string bytes;
    const int length = static_cast<int>(random() % 12) + 1;
    while (static_cast<int>(bytes.size()) < length) {
        const auto byte = static_cast<char>(random() % 256);
        if (byte < '0' || byte > '9') {
            bytes += byte;
        }
    }
    return bytes;
}

std::string randomInput(const Profile& profile, std::mt19937& random)
{
    std::string input;
    const int tokens = static_cast<int>(random() % 14);
    for (int i = 0; i < tokens; ++i) {
        const auto kind = random() % 10;
        if (kind < 4) {
            input += profile.validAnswers[random() % profile.validAnswers.size()];
        } else if (kind < 8) {
            input += kHostileAnswers[random() % kHostileAnswers.size()];
        } else {
            input += garbage(random);
        }
        input += kSeparators[random() % kSeparators.size()];
    }
    return input;
}

// Shows an input with its control bytes visible, for a failure message.
std::string visible(const std::string& input)
{
    std::ostringstream out;
    for (const char c : input) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127 || c == '\\') {
            out << "\\x" << std::hex << (byte >> 4) << (byte & 15) << std::dec;
        } else {
            out << c;
        }
    }
    return out.str();
}

void expectSoundEnd(const Profile& profile, const std::string& input, const std::string& origin)
{
    const auto run = runProgram(programPath(profile.program), input,
                                {.timeoutSeconds = 15, .forbidNewProcesses = false, .arguments = {}});
    const std::string what = profile.program + " on " + origin + ", input \"" + visible(input) + "\"";
    ASSERT_FALSE(run.timedOut) << what << ": did not end";
    ASSERT_EQ(run.signal, 0) << what << ": killed by signal " << run.signal;
    EXPECT_EQ(run.err, "") << what << ": wrote to standard error";
    EXPECT_EQ(run.exitStatus, profile.status) << what;
}

class Sweep : public testing::TestWithParam<Profile> {};

TEST_P(Sweep, EndOfInputAtEveryRead)
{
    const Profile& profile = GetParam();
    std::string script;
    for (std::size_t k = 0; k <= profile.validRun.size(); ++k) {
        expectSoundEnd(profile, script, "the valid run cut after " + std::to_string(k) + " answers");
        if (k < profile.validRun.size()) {
            script += profile.validRun[k] + "\n";
        }
    }
    // The same, with the last line end missing.
    if (!script.empty()) {
        expectSoundEnd(profile, script.substr(0, script.size() - 1), "the valid run without its last line end");
    }
}

TEST_P(Sweep, RandomMixes)
{
    const Profile& profile = GetParam();
    // Each program its own seed, the same with every compiler and library
    // (std::hash is not), named in full in every failure.
    unsigned seed = 20261220;
    for (const char c : profile.program) {
        seed = seed * 31 + static_cast<unsigned char>(c);
    }
    std::mt19937 random(seed);
    for (int i = 0; i < 30; ++i) {
        expectSoundEnd(profile, randomInput(profile, random),
                       "random mix " + std::to_string(i) + " of std::mt19937 seeded " + std::to_string(seed));
    }
}

// A program added to the catalog without its profile fails here, by name.
TEST(SweepProfiles, EveryProgramOfTheCatalogHasOne)
{
    const std::vector<std::string>& catalog = bitlab::test::catalogPrograms();
    ASSERT_FALSE(catalog.empty()) << "programs/catalog.tsv was not read";
    for (const std::string& name : catalog) {
        const bool found = std::any_of(kProfiles.begin(), kProfiles.end(),
                                       [&name](const Profile& profile) { return profile.program == name; });
        EXPECT_TRUE(found) << name << " has no profile in kProfiles (tests/terminal/robustness_test.cpp)";
    }
    EXPECT_EQ(kProfiles.size(), catalog.size()) << "a profile of a program the catalog does not hold";
}

INSTANTIATE_TEST_SUITE_P(Programs, Sweep, testing::ValuesIn(kProfiles),
                         [](const testing::TestParamInfo<Profile>& param) { return param.param.program; });

}  // namespace
