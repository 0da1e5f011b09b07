// maskshow, logicdemo, slidedemo and groupfmt.
#include "support/program_case.hpp"
#include "support/windows1251.hpp"

namespace {

using bitlab::test::kPause;
using bitlab::test::ProgramCase;

// --- maskshow ---------------------------------------------------------------

const std::string kMaskshowPrompt = "Enter an unsigned integer: ";
// This stops just before the number, which maskshowRun adds. The mask is 1 shifted left by 31,
// that is 2147483648. The strings and tables here are initialised in the order they are defined,
// so a piece must stand above whatever is built from it.
const std::string kMaskshowHead = "\n The value of SHIFT is: 31\n"
                                  " The value of MASK is: 2147483648 = 10000000 00000000 00000000 000000000 \n"
                                  "\n The binary presentation of ";

// The digit row as it builds up: each digit on the screen during its
// 100 ms, a blank after every eighth, then the line end.
std::string pacedRow(const std::string& bits)
{
    // With 32 digits the blanks follow digits 8, 16, 24 and 32, so the row ends in a blank before
    // its line end. The pause of an eighth digit comes before the blank, not after it.
    std::string row;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        row += bits[i];
        row += bitlab::test::hostEvent("sleep 100");
        if (i % 8 == 7) {
            row += ' ';
        }
    }
    return row + "\n";
}

// The number is given as the program prints it, which can differ from what was typed:
// "+2179876355" is shown without its plus sign.
std::string maskshowRun(const std::string& number, const std::string& bits)
{
    return kMaskshowPrompt + kMaskshowHead + number + " = " + pacedRow(bits) + kPause;
}

// A failed read keeps the opening lines; the message stands in the
// digit row's place.
const std::string kMaskshowRefused = kMaskshowPrompt +
                                     "\n The value of SHIFT is: 31\n"
                                     " The value of MASK is: 2147483648 = 10000000 00000000 00000000 000000000 \n"
                                     "\n That is not an unsigned integer from 0 to 4294967295.\n" +
                                     kPause;

// The accepted range ends at 4294967295, which is 2^32 - 1, and the next number is refused. The
// rows with a minus sign make sure that -1 is refused and does not wrap round to 4294967295, whose
// digits are all ones.
const ProgramCase kMaskshowCases[] = {
    {"five", "5\n", maskshowRun("5", "00000000000000000000000000000101")},
    {"zero", "0\n", maskshowRun("0", "00000000000000000000000000000000")},
    {"all ones", "4294967295\n", maskshowRun("4294967295", "11111111111111111111111111111111")},
    {"mixed", "+2179876355\n", maskshowRun("2179876355", "10000001111011100100011000000011")},
    {"minus sign", "-1\n", kMaskshowRefused},
    {"negative", "-5\n", kMaskshowRefused},
    {"too large", "4294967296\n", kMaskshowRefused},
    {"letters", "five\n", kMaskshowRefused},
    {"letters first", "abc\n", kMaskshowRefused},
    {"empty line", "\n", kMaskshowRefused},
    {"empty input", "", kMaskshowRefused},
};

PROGRAM_CASES(maskshow, kMaskshowCases);

// --- logicdemo --------------------------------------------------------------

const ProgramCase kLogicdemoCases[] = {
    {"all examples", "",
     "The result of combining the following\n"
     "2179876355 = 10000001 11101110 01000110 00000011 \n"
     "         1 = 00000000 00000000 00000000 00000001 \n"
     "using the bitwise AND operator & is\n"
     "         1 = 00000000 00000000 00000000 00000001 \n"
     "\nThe result of combining the following\n"
     "        15 = 00000000 00000000 00000000 00001111 \n"
     "       241 = 00000000 00000000 00000000 11110001 \n"
     "using the bitwise inclusive OR operator | is\n"
     "       255 = 00000000 00000000 00000000 11111111 \n"
     "\nThe result of combining the following\n"
     "       139 = 00000000 00000000 00000000 10001011 \n"
     "       199 = 00000000 00000000 00000000 11000111 \n"
     "using the bitwise exclusive OR operator ^ is\n"
     "        76 = 00000000 00000000 00000000 01001100 \n"
     "\nThe one's complement of\n"
     "     21845 = 00000000 00000000 01010101 01010101 \n"
     "is\n"
     "4294945450 = 11111111 11111111 10101010 10101010 \n" +
         kPause},
};

// The results can be checked by hand: 2179876355 is odd, so AND with 1 leaves 1; 10001011 XOR
// 11000111 is 01001100, or 76; and the complement of 21845 is 4294967295 - 21845 = 4294945450.
PROGRAM_CASES(logicdemo, kLogicdemoCases);

// --- slidedemo --------------------------------------------------------------

const ProgramCase kSlidedemoCases[] = {
    {"both shifts", "ignored input\n",
     "The result of left shifting\n"
     "       960 = 00000000 00000000 00000011 11000000 \n"
     "8 bit positions using the left shift operator is\n"
     "    245760 = 00000000 00000011 11000000 00000000 \n"
     "\nThe result of right shifting\n"
     "       960 = 00000000 00000000 00000011 11000000 \n"
     "8 bit positions using the right shift operator is\n"
     "         3 = 00000000 00000000 00000000 00000011 \n" +
         kPause},
};

// Eight positions are a factor of 256: 960 * 256 is 245760, and 960 / 256 is 3.75, of which the
// shift keeps 3. The input line must have no effect on the transcript.
PROGRAM_CASES(slidedemo, kSlidedemoCases);

// --- groupfmt ---------------------------------------------------------------

const std::string kGroupfmtTitle = bitlab::test::hostEvent(
    std::string("title ") +
    bitlab::test::windows1251(
        u8"Програма за преобразуване и представяне в двоична форма на числа, въвеждани от клавиатурата. "));
// The title change is expected before any text is printed, so it stands in front of the
// instructions that open each transcript.
const std::string kGroupfmtHead =
    kGroupfmtTitle + "\n Enter a number (up to 2^31) to get its binary representation. \n Enter \"0\" to exit.\n";
// The closing lines are the same whether a zero or an unreadable number ended the loop.
const std::string kGroupfmtEnd =
    "\n\t Author: the bitlab developers, course group bitlab, student number none \n\n" + kPause;
// The zero that ends the loop still gets its own row, with one group of eight digits, before the
// closing lines.
const std::string kZeroRow = "\n Number:  Binary: 00000000 \n";

// Each group brings its own trailing blank, as in "00000001 00000000 " for 256. The typed number
// is not part of the transcript, so nothing stands between the two labels.
std::string row(const std::string& groups)
{
    return "\n Number:  Binary: " + groups + "\n";
}

// Letters, a sign with no digits and the end of the input all lead to this one line, and the loop
// ends without a zero row.
const std::string kNotANumber = "\n Number:  That is not a number: the program ends.\n";

// A positive number shows only as many groups as it needs, so 255 has one, 256 two, 65536 three
// and 16777216 four. A negative one shows just its lowest byte: -129 ends in 01111111, and both
// -256 and -2147483648 give eight zeros. The 1 that closes a row is the expected exit status.
const ProgramCase kGroupfmtCases[] = {
    {"group boundaries", "255 256 65535 65536 16777215 16777216 0\n",
     kGroupfmtHead + row("11111111 ") + row("00000001 00000000 ") + row("11111111 11111111 ") +
         row("00000001 00000000 00000000 ") + row("11111111 11111111 11111111 ") +
         row("00000001 00000000 00000000 00000000 ") + kZeroRow + kGroupfmtEnd,
     1},
    {"largest", "2147483647\n0\n",
     kGroupfmtHead + row("01111111 11111111 11111111 11111111 ") + kZeroRow + kGroupfmtEnd, 1},
    {"negatives show their low byte", "-1 -256 -2147483648 -129 0",
     kGroupfmtHead + row("11111111 ") + row("00000000 ") + row("00000000 ") + row("01111111 ") + kZeroRow +
         kGroupfmtEnd,
     1},
    {"zero at once", "0\n", kGroupfmtHead + kZeroRow + kGroupfmtEnd, 1},
    {"plus sign", "+5 0", kGroupfmtHead + row("00000101 ") + kZeroRow + kGroupfmtEnd, 1},
    {"letters end the loop", "12\nabc\n7\n", kGroupfmtHead + row("00001100 ") + kNotANumber + kGroupfmtEnd, 1},
    {"end of input ends the loop", "3", kGroupfmtHead + row("00000011 ") + kNotANumber + kGroupfmtEnd, 1},
    {"empty input", "", kGroupfmtHead + kNotANumber + kGroupfmtEnd, 1},
    {"outside the range is asked again", "2147483648 junk\n-2147483649\n1 0",
     kGroupfmtHead + "\n Number:  The number must lie between -2147483648 and 2147483647.\n" +
         "\n Number:  The number must lie between -2147483648 and 2147483647.\n" + row("00000001 ") + kZeroRow +
         kGroupfmtEnd,
     1},
    {"far beyond 64 bits is asked again", "99999999999999999999999999\n-99999999999999999999\n0",
     kGroupfmtHead + "\n Number:  The number must lie between -2147483648 and 2147483647.\n" +
         "\n Number:  The number must lie between -2147483648 and 2147483647.\n" + kZeroRow + kGroupfmtEnd,
     1},
    {"leading zeros", "000000000000000000000000042 -0000000000000000000007 000",
     kGroupfmtHead + row("00101010 ") + row("11111001 ") + kZeroRow + kGroupfmtEnd, 1},
    {"a sign alone", "- 5", kGroupfmtHead + kNotANumber + kGroupfmtEnd, 1},
};

// A number outside the 32-bit range, however long, is asked for again and does not end the loop.
// The rest of its line is dropped, which is why "junk" after 2147483648 brings no message. Leading
// zeros do not count towards the size, so 27 digits ending in 42 are still 42.
PROGRAM_CASES(groupfmt, kGroupfmtCases);

}  // namespace
