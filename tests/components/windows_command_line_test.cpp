// bitlab's command line for a program it starts on Windows: every argument
// arrives whole, as the C runtime splits a command line.
#include <gtest/gtest.h>

#include "windows_command_line.hpp"

namespace {

struct Quoting {
    std::string argument;
    std::string quoted;
};

TEST(WindowsCommandLine, QuotesEachArgumentAsTheRuntimeSplitsIt)
{
    const Quoting rows[] = {
        {"showword", "showword"},
        {"", "\"\""},
        {"a b", "\"a b\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"\"", "\"\\\"\""},
        {"C:\\folder\\file", "C:\\folder\\file"},
        {"C:\\with blank\\", "\"C:\\with blank\\\\\""},
        {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
        {"a\\\\b c", "\"a\\\\b c\""},
        {"\xd0\xb4 \xd0\xb0", "\"\xd0\xb4 \xd0\xb0\""},
    };
    for (const Quoting& row : rows) {
        EXPECT_EQ(bitlab::quotedForWindows(row.argument), row.quoted) << row.argument;
    }
}

TEST(WindowsCommandLine, JoinsThePathAndTheArgumentsWithOneBlank)
{
    EXPECT_EQ(bitlab::windowsCommandLine({"C:\\Program Files\\bitlab\\showword.exe", "a b", "c"}),
              "\"C:\\Program Files\\bitlab\\showword.exe\" \"a b\" c");
}

}  // namespace
