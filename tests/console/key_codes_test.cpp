// One key press as a terminal sends it, and the console's code for it: the
// decoder that the POSIX terminal and the web page share.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "key_codes.hpp"

namespace {

// One row of the table that KeyCode runs on. The bytes are the whole of one press, and the label
// both names the test and stands for the row in a failure message.
struct PressCase {
    const char* label;
    std::string bytes;
    // Only the first code is compared. A key without a character is announced by 224 or 0, so
    // arrow up and Delete both expect 224 here.
    int code;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PressCase.
void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.label;
}

// The pointer is into the string itself and is good only while that string lives; a temporary in a
// call's argument lasts until the call has returned.
const unsigned char* data(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

class KeyCode : public testing::TestWithParam<PressCase> {};

TEST_P(KeyCode, OfAWholePress)
{
    const PressCase& c = GetParam();
    EXPECT_TRUE(console::keys::pressComplete(data(c.bytes), c.bytes.size())) << "a whole press";
    EXPECT_EQ(console::keys::consoleCode(data(c.bytes), c.bytes.size()), c.code);
}

// Letters are expected as their Windows-1251 codes: small en, U+043D, is 13 places after U+0430,
// which has code 224, hence 237. Yo lies outside that run and has its own code, 184.
INSTANTIATE_TEST_SUITE_P(Presses, KeyCode,
                         testing::Values(PressCase{"a letter", "q", 'q'}, PressCase{"Enter as CR", "\r", 13},
                                         PressCase{"Enter as LF", "\n", 13}, PressCase{"Backspace as DEL", "\x7f", 8},
                                         PressCase{"Backspace as BS", "\b", 8}, PressCase{"Tab", "\t", 9},
                                         PressCase{"arrow up", "\x1b[A", 224},
                                         PressCase{"arrow in application mode", "\x1bOB", 224},
                                         PressCase{"Delete", "\x1b[3~", 224}, PressCase{"Page Down", "\x1b[6~", 224},
                                         PressCase{"F1", "\x1bOP", 0}, PressCase{"Shift and F4", "\x1b[1;2S", 0},
                                         PressCase{"F5", "\x1b[15~", 0}, PressCase{"F6", "\x1b[17~", 0},
                                         PressCase{"Ctrl and F10", "\x1b[21;5~", 0}, PressCase{"F11", "\x1b[23~", 224},
                                         PressCase{"F12", "\x1b[24~", 224}, PressCase{"Linux console F1", "\x1b[[A", 0},
                                         PressCase{"Alt+x", "\x1bx", 0}, PressCase{"small en", "\xd0\xbd", 237},
                                         PressCase{"capital en", "\xd0\x9d", 205},
                                         PressCase{"yo, outside the alphabet's run", "\xd1\x91", 184},
                                         PressCase{"a letter Windows-1251 lacks", "\xe4\xb8\x80", '?'},
                                         PressCase{"a byte that begins no letter", "\x80", '?'}),
                         [](const testing::TestParamInfo<PressCase>& press) {
                             // A test name may hold only letters, digits and underscores, so
                             // "Alt+x" becomes Alt_x. Labels must still differ after this, since
                             // duplicate names are refused.
                             std::string name;
                             for (const char ch : std::string(press.param.label)) {
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return name;
                         });

TEST(KeyCode, PartsOfAPressAreNotYetAPress)
{
    // Each part could still grow into a longer press: "\x1b[1" may become "\x1b[15~", and
    // "\xe4\xb8" lacks the third byte of its letter.
    for (const std::string part : {"\x1b", "\x1b[", "\x1b[1", "\x1b[15", "\x1bO", "\x1b[[", "\xd0", "\xe4\xb8"}) {
        EXPECT_FALSE(console::keys::pressComplete(data(part), part.size())) << "part of " << part.size() << " bytes";
    }
}

// Here consoleCode gets bytes that pressComplete would refuse, as when no more bytes come, and
// must still give one code.
TEST(KeyCode, WhatATimeoutLeavesIsStillOnePress)
{
    EXPECT_EQ(console::keys::consoleCode(data(std::string("\x1b")), 1), 27) << "a lone Esc";
    EXPECT_EQ(console::keys::consoleCode(data(std::string("\x1b[1")), 3), 224) << "a sequence cut short";
    EXPECT_EQ(console::keys::consoleCode(data(std::string("\xd0")), 1), '?') << "half a letter";
}

}  // namespace
