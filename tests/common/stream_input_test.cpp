// The documented number reads, where they differ from the library's.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "stream_input.hpp"

namespace {

// One row for both parameterised suites: the text given to a read and the outcome expected of it.
// Rows that fail carry 0 as value, which the tests never compare.
struct ReadCase {
    std::string input;
    bool ok;
    std::uint32_t value;  // when ok
    std::string rest;     // what is left in the stream
};

// GoogleTest finds this by argument-dependent lookup and shows the input text for a failing row
// instead of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << '"' << c.input << '"';
}

// Takes everything still unread, blanks included, because the buffer iterator skips nothing: after
// 42 in "42 x" it returns " x". It resets the stream state and empties the stream, so the result
// of the read must be taken before.
std::string rest(std::istream& in)
{
    in.clear();
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Unsigned32 : public testing::TestWithParam<ReadCase> {};

TEST_P(Unsigned32, ReadsAsDocumented)
{
    const ReadCase& c = GetParam();
    std::istringstream in(c.input);
    // A start value other than 0 shows up a failed read that stores 0.
    std::uint32_t value = 7;
    const bool ok = static_cast<bool>(bitlab::readUnsigned32(in, value));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 7u) << "a failed read leaves the value alone";
    EXPECT_EQ(rest(in), c.rest);
}

// A failed read can still consume input: a number that is too large goes with all its digits, so
// the 30-digit row leaves " 1", and "-5" and "+" leave nothing. "abc" stays whole, as no character
// of it can begin a number.
INSTANTIATE_TEST_SUITE_P(Reads, Unsigned32,
                         testing::Values(ReadCase{"5", true, 5, ""}, ReadCase{"  \n\t 42 x", true, 42, " x"},
                                         ReadCase{"+12", true, 12, ""}, ReadCase{"4294967295", true, 4294967295u, ""},
                                         ReadCase{"0007abc", true, 7, "abc"}, ReadCase{"4294967296", false, 0, ""},
                                         ReadCase{"-5", false, 0, ""}, ReadCase{"abc", false, 0, "abc"},
                                         ReadCase{"+", false, 0, ""}, ReadCase{"", false, 0, ""},
                                         ReadCase{"123456789012345678901234567890 1", false, 0, " 1"}));

class Unsigned32AnyBase : public testing::TestWithParam<ReadCase> {};

TEST_P(Unsigned32AnyBase, ReadsAsDocumented)
{
    const ReadCase& c = GetParam();
    std::istringstream in(c.input);
    std::uint32_t value = 7;
    const bool ok = static_cast<bool>(bitlab::readUnsigned32AnyBase(in, value));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 7u);
    EXPECT_EQ(rest(in), c.rest);
}

// A leading 0 means octal, so "09" ends after the 0 and leaves "9"; in "0xg" the x stays unread
// because no hexadecimal digit follows it. A minus sign wraps modulo 2 to the 32: "-0x10" gives
// 4294967296 - 16 = 4294967280. "-4294967296" fails rather than wrapping to 0.
INSTANTIATE_TEST_SUITE_P(
    Reads, Unsigned32AnyBase,
    testing::Values(ReadCase{"010", true, 8, ""}, ReadCase{"0x10", true, 16, ""}, ReadCase{"0XfF", true, 255, ""},
                    ReadCase{"0", true, 0, ""}, ReadCase{"09", true, 0, "9"}, ReadCase{"0xg", true, 0, "xg"},
                    ReadCase{"-1", true, 4294967295u, ""}, ReadCase{"-0x10", true, 4294967280u, ""},
                    ReadCase{"+7", true, 7, ""}, ReadCase{"0xFFFFFFFF", true, 4294967295u, ""},
                    ReadCase{"0x100000000", false, 0, ""}, ReadCase{"4294967296", false, 0, ""},
                    ReadCase{"-4294967296", false, 0, ""}, ReadCase{"x", false, 0, "x"}, ReadCase{"-", false, 0, ""}));

TEST(Int32AnyBase, RangeAndNotation)
{
    // The smallest value is written as a subtraction because 2147483648 alone does not fit in an
    // int.
    for (const auto& [input, expected] :
         std::initializer_list<std::pair<const char*, std::int32_t>>{{"0", 0},
                                                                     {"-1", -1},
                                                                     {"2147483647", 2147483647},
                                                                     {"-2147483648", -2147483647 - 1},
                                                                     {"0x7fffffff", 2147483647},
                                                                     {"-010", -8}}) {
        std::istringstream in(input);
        std::int32_t value = 5;
        EXPECT_TRUE(bitlab::readInt32AnyBase(in, value)) << input;
        EXPECT_EQ(value, expected) << input;
    }
    // One past either end fails, and so does "0x80000000": hexadecimal is read as a magnitude, not
    // as the bit pattern of a negative number.
    for (const char* input : {"2147483648", "-2147483649", "0x80000000", "z"}) {
        std::istringstream in(input);
        std::int32_t value = 5;
        EXPECT_FALSE(bitlab::readInt32AnyBase(in, value)) << input;
        EXPECT_EQ(value, 5) << input;
    }
}

TEST(DropRestOfLine, ClearsAndSkipsToTheNextLine)
{
    std::istringstream in("abc def\n12\n");
    std::uint32_t value = 0;
    EXPECT_FALSE(bitlab::readUnsigned32(in, value));
    // The failed read stopped at "abc"; the rest of that line, with its line end, has to go before
    // 12 can be read.
    EXPECT_TRUE(bitlab::dropRestOfLine(in));
    EXPECT_TRUE(bitlab::readUnsigned32(in, value));
    EXPECT_EQ(value, 12u);
    std::istringstream ended("xyz");
    EXPECT_FALSE(bitlab::readUnsigned32(ended, value));
    // With no line end before the end of input there is no next line, and the result says so.
    EXPECT_FALSE(bitlab::dropRestOfLine(ended));
}

}  // namespace
