// trickmenu, carddeck and oddpair.
#include <algorithm>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_case.hpp"

namespace {

using bitlab::test::kPause;
using bitlab::test::ProgramCase;

// --- trickmenu -----------------------------------------------------------------

const std::string kMenu = "\n\t Menu \n"
                          " 1.Multiply a number by 7 \n"
                          " 2.AND operaiton for check %4 \n"
                          " 3.Find the smallest of 3 natural numbers \n"
                          " 4.Binary representation of a number \n"
                          " 5.Check for duplicate characters \n"
                          " 6.Print all multiple of 4 numbers from 1 to n \n"
                          " 7.Given a number n and a value k, turn of the k'th bit in n.\n "
                          " 8.Exit \n";
// Stands alone after a choice that is refused: the program then asks again without showing the
// menu.
const std::string kChoice = "\n Choice: ";
// What comes before every fresh choice: at the start, and again after an item is done or its
// operand is refused.
const std::string kAsk = kMenu + kChoice;
const std::string kNotWhole = "That is not a whole number from -2147483648 to 2147483647.\n";
const std::string kEnded = "The input has ended.\n";

// The result is passed as text and not computed here, because the product wraps at 32 bits: 7 *
// 400000000 is 2800000000, and less 4294967296 that is -1494967296.
std::string times7(const std::string& result)
{
    return "Enter a number you want to multiply by 7\nThe number multiplied by 7 is: " + result + "\n\n";
}

// The remainder is that of n AND 3, which is never negative: -5 ends in the bits 011, so it gives
// 3, where the % operator of C++ would give -1.
std::string mod4(const std::string& n, const std::string& result)
{
    return "Enter a positive number\nThe result after the operation " + n + "%4 would be: " + result + "\n";
}

// Negative operands compare by their unsigned value: -1 is 4294967295, so the smallest of 5, -1
// and 3 is 3, while among -1, -2 and -3 it is -3.
std::string smallestOf(const std::string& result)
{
    return "Enter 3 natural numbers\nThe smallest of them is " + result + "\n";
}

// The bits are always 32 digits, leading zeros included, so 5 is 29 zeros and then 101.
std::string binaryOf(const std::string& bits)
{
    return "Enter a number\nThe binary representation of the number is " + bits + "\n";
}

// Upper and lower case are different characters here: "aA" is unique, "abca" is not.
std::string unique(bool allUnique)
{
    return std::string("Please, enter a string\n") +
           (allUnique ? "The string has all unique characters\n" : "The string has duplicate characters\n");
}

// The list carries a blank after its last number too, and is empty for an n below 4.
std::string multiples(const std::string& list)
{
    return "Enter a number [1, 100]\nAll multiple of 4 numbers from 1 to n are: \n" + list + "\n";
}

// Bits count from 1, so turning off bit 1 of 15 gives 14, and bit 32 of -1 gives 2147483647. A k
// of 33 acts like 1, and the k of 0 and -2 leave 15 as it was.
std::string bitOff(const std::string& result)
{
    return "Enter two positive whole numbers\nThe result will be: " + result + "\n";
}

// The multiples of 4 up to last, each followed by a blank.
std::string multiplesUpTo(int last)
{
    std::string list;
    // Stepping from 4 makes the list empty for a small last; for the input 100003 the expected
    // list ends at 100000.
    for (int i = 4; i <= last; i += 4) {
        list += std::to_string(i) + " ";
    }
    return list;
}

// Each row holds a label, the input, the whole expected transcript and the exit status. The status
// is 1 in every row, whether item 8 or the end of the input stopped the program. Input is read by
// words, not lines, so one line can drive several items, and what a word leaves behind becomes the
// next choice: after "abc def", "def" is refused as a choice.
const ProgramCase kTrickmenuCases[] = {
    {"choices outside 1..8 ask again", "0\n-3\n9\n2\n7\n8\n",
     kAsk + kChoice + kChoice + kChoice + mod4("7", "3") + kAsk, 1},
    {"multiply by seven", "1 3 1 400000000 8", kAsk + times7("21") + kAsk + times7("-1494967296") + kAsk, 1},
    {"remainder by AND", "2 -5 2 -4 8", kAsk + mod4("-5", "3") + kAsk + mod4("-4", "0") + kAsk, 1},
    {"smallest", "3 7 3 9 3 0 5 6 3 5 -1 3 8",
     kAsk + smallestOf("3") + kAsk + smallestOf("0") + kAsk + smallestOf("3") + kAsk, 1},
    {"smallest unsigned reading", "3\n-1 -2 -3\n8\n", kAsk + smallestOf("-3") + kAsk, 1},
    {"binary", "4 5 4 -1 8",
     kAsk + binaryOf(std::string(29, '0') + "101") + kAsk + binaryOf(std::string(32, '1')) + kAsk, 1},
    {"duplicates", "5 abca 5 aA 5 x 8", kAsk + unique(false) + kAsk + unique(true) + kAsk + unique(true) + kAsk, 1},
    {"a word leaves the rest of the line", "5\nabc def\n8\n", kAsk + unique(true) + kAsk + kNotWhole + kChoice, 1},
    {"multiples of four", "6 8 6 0 6 -1 6 3 6 100 8",
     kAsk + multiples("4 8 ") + kAsk + multiples("") + kAsk + multiples("") + kAsk + multiples("") + kAsk +
         multiples(multiplesUpTo(100)) + kAsk,
     1},
    {"multiples far past the shown range", "6 100003 8", kAsk + multiples(multiplesUpTo(100000)) + kAsk, 1},
    {"turn off bit k", "7 15 1 7 15 0 7 15 -2 7 -1 32 7 15 33 8",
     kAsk + bitOff("14") + kAsk + bitOff("15") + kAsk + bitOff("15") + kAsk + bitOff("2147483647") + kAsk +
         bitOff("14") + kAsk,
     1},
    {"exit at once", "8\n1 2 3\n", kAsk, 1},
    {"letters for an operand", "1 abc\n8\n", kAsk + "Enter a number you want to multiply by 7\n" + kNotWhole + kAsk, 1},
    {"letters for the choice", "menu\n8\n", kAsk + kNotWhole + kChoice, 1},
    {"number too large for the choice", "99999999999\n8", kAsk + kNotWhole + kChoice, 1},
    {"end of input at the choice", "", kAsk + kEnded, 1},
    {"end of input in an item", "3 1 2", kAsk + "Enter 3 natural numbers\n" + kEnded, 1},
    {"end of input for the word", "5", kAsk + "Please, enter a string\n" + kEnded, 1},
};

// The table must be registered under the program's name in the catalog, or the catalog test
// reports the program as having no table.
PROGRAM_CASES(trickmenu, kTrickmenuCases);

// --- carddeck ------------------------------------------------------------------

std::string cardRow(int face, int leftSuit)
{
    // A width set by setw holds for one value only, so it is given again before each number. The
    // right-hand card has the same face and a suit two higher.
    std::ostringstream row;
    row << "Card:" << std::setw(3) << face << "  Suit:" << std::setw(2) << leftSuit << "  Color:" << std::setw(2) << 0
        << "   Card:" << std::setw(3) << face << "  Suit:" << std::setw(2) << leftSuit + 2 << "  Color:" << std::setw(2)
        << 1 << "\n";
    return row.str();
}

// Row k1 shows card k1 (suits 0 and 1, colour 0) beside card k1 + 26 (suits
// 2 and 3, colour 1); both have the face k1 mod 13.
std::string deck()
{
    std::string rows;
    for (int k1 = 0; k1 < 26; ++k1) {
        // Row 14, for example, has face 1 and left suit 1: card 14 beside card 40, which is face 1
        // of suit 3.
        rows += cardRow(k1 % 13, k1 / 13);
    }
    return rows;
}

// The table below builds its expected text with the same helper, so these rows are written out by
// hand to check the helper itself.
TEST(Carddeck, RowsLookAsDocumented)
{
    const std::string rows = deck();
    EXPECT_EQ(rows.substr(0, rows.find('\n') + 1), "Card:  0  Suit: 0  Color: 0   Card:  0  Suit: 2  Color: 1\n");
    // Rows 12 and 13, where the face goes from 12 back to 0 and both suits go up by one.
    EXPECT_NE(rows.find("Card: 12  Suit: 0  Color: 0   Card: 12  Suit: 2  Color: 1\n"
                        "Card:  0  Suit: 1  Color: 0   Card:  0  Suit: 3  Color: 1\n"),
              std::string::npos);
}

// The program reads no input; after the pause it prints the pause's result, 0, on a line of its
// own.
const ProgramCase kCarddeckCases[] = {
    {"26 rows and the pause's result", "", deck() + kPause + "0\n"},
};

PROGRAM_CASES(carddeck, kCarddeckCases);

// --- oddpair --------------------------------------------------------------------

std::string pair(const std::string& text)
{
    // The two values are expected in ascending order, whatever their order in the input: -5 and -7
    // give "-7 -5".
    return text + kPause;
}

// Also the answer when values are left over but cancel out, as 1, 2 and 3 do (1 XOR 2 is 3), and
// when the count is 0.
const std::string kNoPair = "The XOR of all the values is 0, so no two different values can be named.\n" + kPause;
const std::string kNoCount = "The count is missing or is not a number from -2147483648 to 2147483647.\n" + kPause;

// Values count from 1, and the first bad one is named: in "4 4 4 7.25 1" that is value 3 of 4.
std::string missingValue(int at, int of)
{
    return "Value " + std::to_string(at) + " of " + std::to_string(of) +
           " is missing or is not a 64-bit whole number.\n" + kPause;
}

// 50,000 shuffled pairs of both signs and the two odd-occurring values
// -777 (three times) and 123456789012 (once).
std::string shuffledInput()
{
    // A fixed seed, and an expected answer that does not depend on the order of the values.
    std::mt19937_64 random(20261220);
    std::vector<long long> values;
    for (int i = 0; i < 50000; ++i) {
        // The shift leaves 62 bits, and taking off 2 to the 60th puts the values between -2^60 and
        // 3 * 2^60 - 1, so both signs occur.
        const long long value = static_cast<long long>(random() >> 2) - (1LL << 60);
        // Added twice, so each random value cancels out in the XOR, even if the generator happens
        // to repeat one.
        values.push_back(value);
        values.push_back(value);
    }
    values.insert(values.end(), {-777, -777, -777, 123456789012});
    std::shuffle(values.begin(), values.end(), random);
    // Taken after the odd values went in, so the count is 100004.
    std::string text = std::to_string(values.size()) + "\n";
    for (const long long value : values) {
        text += std::to_string(value) + "\n";
    }
    return text;
}

// Rows without a number at the end leave the exit status at its default. A single value is paired
// with 0, since 12 alone makes the XOR 12. The limits are tested from both sides:
// 9223372036854775807 is accepted and 9223372036854775808 is refused, while leading zeros do not
// count towards a number's length. The last row leaves its input text empty and names
// shuffledInput, which builds it.
const ProgramCase kOddpairCases[] = {
    {"worked example", "6\n1 1 2 3 3 5\n", pair("2 5")},
    {"three times counts as odd", "4\n4 4 4 9", pair("4 9")},
    {"one value and zero", "1 12", pair("0 12")},
    {"a negative and a positive value", "2 -1 2", pair("-1 2")},
    {"two negative values", "2 -5 -7", pair("-7 -5")},
    {"mixed signs, the negative one with the lowest bit", "2 123456789 -987654321", pair("-987654321 123456789")},
    {"negative values paired among mixed signs", "8 -3 8 -3 -100 -1 -100 -1 -1", pair("-1 8")},
    {"both negative, the lowest bit of their XOR is bit 62", "2 -1 -4611686018427387905",
     pair("-4611686018427387905 -1")},
    {"white space of every kind", "6\r\n1\t1\v2\f3 3\n\n+5", pair("2 5")},
    {"the largest values", "2 9223372036854775807 4611686018427387904",
     pair("4611686018427387904 9223372036854775807")},
    {"the pair differs in the sign bit only", "2 5 -9223372036854775803", pair("-9223372036854775803 5")},
    {"zero and the smallest value", "2 0 -9223372036854775808", pair("-9223372036854775808 0")},
    {"eight and sixteen digits", "2 1234567812345678 12345678", pair("12345678 1234567812345678")},
    {"seventeen and nineteen digits", "0002 12345678901234567 1000000000000000000",
     pair("12345678901234567 1000000000000000000")},
    {"long run of leading zeros", "2 0000000000000000000000000000042 +0000000000000000000000007", pair("7 42")},
    {"twenty digits are too many", "2 10000000000000000000 1", missingValue(1, 2)},
    {"a sign alone", "2 + 1", missingValue(1, 2)},
    {"every value paired", "4 1 2 1 2", kNoPair},
    {"three values an odd number of times, their XOR 0", "3 1 2 3", kNoPair},
    {"no values", "0", kNoPair},
    {"negative count", "-5 1 2", "The count of values is -5: a count is 0 or more.\n" + kPause},
    {"a count of -3 alone", "-3\n", "The count of values is -3: a count is 0 or more.\n" + kPause},
    {"letter among the values", "3 1 x 2", missingValue(2, 3)},
    {"a fraction names its own value", "2\n1.5 2\n", missingValue(1, 2)},
    {"a fraction later on", "4 4 4 7.25 1", missingValue(3, 4)},
    {"letters after a value's digits", "3 1 2x 3", missingValue(2, 3)},
    {"a fraction for a count", "2.5 1 2", kNoCount},
    {"fewer values than counted", "5 1 2", missingValue(3, 5)},
    {"value above 64 bits", "2 9223372036854775808 1", missingValue(1, 2)},
    {"no count", "abc", kNoCount},
    {"count above 32 bits", "99999999999 1", kNoCount},
    {"empty input", "", kNoCount},
    {"large shuffled case", "", pair("-777 123456789012"), 0, shuffledInput},
};

PROGRAM_CASES(oddpair, kOddpairCases);

}  // namespace
