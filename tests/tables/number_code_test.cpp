// reflect, reflectkey, divsteps and patterntable.
#include <bitset>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_case.hpp"
#include "support/windows1251.hpp"

namespace {

using bitlab::test::kPause;
using bitlab::test::ProgramCase;

using bitlab::test::kKey;

using bitlab::test::hostEvent;

// --- reflect and reflectkey ----------------------------------------------------

const std::string kReflectPrompt = "\n  Please enter a 2-digit integer number: ";
// Shared by both programs: it stands between the code lines and the table's header. A run refused
// for its input or for 2147483647 stops before it, so those cases leave it out.
const std::string kReflectIntro = "\n This number is the last in next table: \n"
                                  "\n Now you will see a table of convertion!\n";
const std::string kReflectHeader = "\n Number    Binary code        Gray code       Hex code\n";
// Without the hex column that reflect has, and with one blank left before the line end. The
// comparison covers such blanks, so both headers are spelled out whole.
const std::string kReflectkeyHeader = "\n Number    Binary code        Gray code \n";
// In reflect this text and the key wait come together; in reflectkey the wait follows each row and
// the text only some of them.
const std::string kMorePrompt = "\t Press key for more \n";

// Begins with the prompt because the number typed is not part of the expected output: the prompt
// is followed at once by the line end of the first code line. Cases with refused input use
// kReflectPrompt alone.
std::string codeLines(const std::string& binary, const std::string& grayCode)
{
    return kReflectPrompt + "\n Binary code = " + binary + " \n Gray code =   " + grayCode + " \n";
}

// Fills with blanks on the left, as std::setw does by default: "26" at width 6 gets four blanks.
// Text as long as the width or longer comes back whole, never cut.
std::string padded(const std::string& text, std::size_t width)
{
    // The sizes are compared before they are subtracted: both are unsigned, and a text longer than
    // the width would otherwise wrap round to a huge count of blanks.
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

// A reflect row: number, patterns (with their trailing blanks), hex field,
// then the key wait of every sixteenth row and the second's delay.
std::string reflectRow(int i, const std::string& binary, const std::string& grayCode, const std::string& hex)
{
    // The test (i & 15) == 0 holds for row 0 too, so the wait comes after rows 0, 16, 32 and so
    // on, not after a full screen of sixteen. The hex field is three wide: "5" gets two blanks,
    // "1a" one.
    return padded(std::to_string(i), 6) + "  " + binary + "   " + grayCode + " " + padded(hex, 3) + "\n" +
           ((i & 15) == 0 ? kMorePrompt + kKey : "") + hostEvent("sleep 1000");
}

// The key wait belongs to each row and takes the place of reflect's delay. So row 1 ends in kKey
// alone, and row 16 in the prompt and then kKey.
std::string reflectkeyRow(int i, const std::string& binary, const std::string& grayCode)
{
    return padded(std::to_string(i), 6) + "  " + binary + "   " + grayCode + " \n" +
           ((i & 15) == 0 ? kMorePrompt : "") + kKey;
}

// The 16-bit pattern as the table shows it, made with std::bitset.
std::string pattern16(unsigned value)
{
    // std::bitset<16> drops the bits above 15, so 65541 (65536 + 5) gives the same pattern as 5.
    // The tables that go past 65535 rely on this.
    const std::string bits = std::bitset<16>(value).to_string();
    return bits.substr(0, 8) + " " + bits.substr(8);
}

// Lower case, with no prefix and no leading zeros: 26 gives "1a". reflectRow adds the blanks in
// front.
std::string hexOf(int value)
{
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// Rows 0 to last, with last included: 16 gives seventeen rows. last must be below 2147483647,
// where i <= last would hold for every int and the loop could not end properly.
std::string reflectTable(int last)
{
    std::string rows;
    for (int i = 0; i <= last; ++i) {
        const auto u = static_cast<unsigned>(i);
        // The Gray code is the number XOR itself shifted right by one: 26 is 11010, shifted 01101,
        // which gives 10111. Unsigned arithmetic makes the shift bring in zeros.
        rows += reflectRow(i, pattern16(u), pattern16(u ^ (u >> 1)), hexOf(i));
    }
    return rows;
}

std::string reflectkeyTable(int last)
{
    std::string rows;
    for (int i = 0; i <= last; ++i) {
        const auto u = static_cast<unsigned>(i);
        // The XOR is done on the whole number before pattern16 cuts it to 16 bits, so bit 16 still
        // reaches the Gray code's bit 15. For 65541 the low bits become 10000000 00000111, while 5
        // gives 00000000 00000111.
        rows += reflectkeyRow(i, pattern16(u), pattern16(u ^ (u >> 1)));
    }
    return rows;
}

// Spelled out instead of taken from reflectTable, so that the case "five" does not rest on the
// formula the longer tables use. From each row to the next, one bit of the Gray code changes.
const std::string kReflect5Rows = reflectRow(0, "00000000 00000000", "00000000 00000000", "0") +
                                  reflectRow(1, "00000000 00000001", "00000000 00000001", "1") +
                                  reflectRow(2, "00000000 00000010", "00000000 00000011", "2") +
                                  reflectRow(3, "00000000 00000011", "00000000 00000010", "3") +
                                  reflectRow(4, "00000000 00000100", "00000000 00000110", "4") +
                                  reflectRow(5, "00000000 00000101", "00000000 00000111", "5");

const std::string kNotWhole = "\n That is not a whole number from -2147483648 to 2147483647.\n";

// Each case gives a name, the input and the whole expected output. All of them end in kKey,
// refused input included. For -1 the code lines, the intro and the header appear but no row, since
// counting from 0 never reaches a negative number. Row 26 is written out after reflectTable(25) to
// pin its hex field without hexOf.
const ProgramCase kReflectCases[] = {
    {"five", "5\n",
     codeLines("00000000 00000101", "00000000 00000111") + kReflectIntro + kReflectHeader + kReflect5Rows + kKey},
    {"zero", "0",
     codeLines("00000000 00000000", "00000000 00000000") + kReflectIntro + kReflectHeader +
         reflectRow(0, "00000000 00000000", "00000000 00000000", "0") + kKey},
    {"sixteen rows and one", "16",
     codeLines("00000000 00010000", "00000000 00011000") + kReflectIntro + kReflectHeader + reflectTable(16) + kKey},
    {"row 26 ends in 1a", "26",
     codeLines("00000000 00011010", "00000000 00010111") + kReflectIntro + kReflectHeader + reflectTable(25) +
         reflectRow(26, "00000000 00011010", "00000000 00010111", "1a") + kKey},
    {"255", "255",
     codeLines("00000000 11111111", "00000000 10000000") + kReflectIntro + kReflectHeader + reflectTable(255) + kKey},
    {"negative", "-1", codeLines("11111111 11111111", "00000000 00000000") + kReflectIntro + kReflectHeader + kKey},
    {"largest int has no table", "2147483647",
     codeLines("11111111 11111111", "00000000 00000000") + "\n The table goes up to 2147483646 at most.\n" + kKey},
    {"letters", "ab", kReflectPrompt + kNotWhole + kKey},
    {"empty input", "", kReflectPrompt + kNotWhole + kKey},
};

PROGRAM_CASES(reflect, kReflectCases);

// Here kKey does not close the output: each row has its own wait already, and a run without rows
// ends with no wait at all.
const ProgramCase kReflectkeyCases[] = {
    {"five", "5\n",
     codeLines("00000000 00000101", "00000000 00000111") + kReflectIntro + kReflectkeyHeader +
         reflectkeyRow(0, "00000000 00000000", "00000000 00000000") +
         reflectkeyRow(1, "00000000 00000001", "00000000 00000001") +
         reflectkeyRow(2, "00000000 00000010", "00000000 00000011") +
         reflectkeyRow(3, "00000000 00000011", "00000000 00000010") +
         reflectkeyRow(4, "00000000 00000100", "00000000 00000110") +
         reflectkeyRow(5, "00000000 00000101", "00000000 00000111")},
    {"sixteen rows and one", "16",
     codeLines("00000000 00010000", "00000000 00011000") + kReflectIntro + kReflectkeyHeader + reflectkeyTable(16)},
    {"code lines show bits 15 to 0", "65541", "", 0, nullptr,
     [] {
         // The text is built in a function, so its 65542 rows are put together when it is called
         // and not while the array is initialized. The two code lines are literals: the binary one
         // reads like 5, and the Gray one has bit 15 set by the number's bit 16.
         return codeLines("00000000 00000101", "10000000 00000111") + kReflectIntro + kReflectkeyHeader +
                reflectkeyTable(65541);
     }},
    {"negative ends after the header", "-2",
     codeLines("11111111 11111110", "00000000 00000001") + kReflectIntro + kReflectkeyHeader},
    {"largest int has no table", "2147483647",
     codeLines("11111111 11111111", "00000000 00000000") + "\n The table goes up to 2147483646 at most.\n"},
    {"letters", "x", kReflectPrompt + kNotWhole},
};

PROGRAM_CASES(reflectkey, kReflectkeyCases);

// --- divsteps ------------------------------------------------------------------

// The expected Cyrillic as Windows-1251 bytes, by iconv.
std::string w(const std::u8string& text)
{
    return bitlab::test::windows1251(text);
}

// The code page comes before the title here; patterntable has them the other way round
// (kTableStart), and the expected text keeps each program's order.
const std::string kDivStart = hostEvent("code page 1251") +
                              hostEvent("title " + w(u8"Програма за преобразуване на цяло десетично число в двоично."));
// Belongs to each round, not to the start: conversion() begins with it, so a second number clears
// the screen and asks again.
const std::string kDivScreen = hostEvent("cls") + hostEvent("attribute 12") +
                               w(u8"\n   Вариант на C++ програма за преобразуване от десетичен \n в двоичен код чрез "
                                 u8"последователно делене и отделяне на остатъците. ") +
                               hostEvent("attribute 14") + w(u8"\n\n Въведете десетично число - до 9 цифри: ");
const std::string kDivQuestion = w(u8"\n\n Желаете ли да продължите? Въведете Y/N: ");
// Closes each case, after an answer that is not Y as well as after refused input. Its leading line
// end finishes the line that the question or the error message leaves open.
const std::string kDivEnd =
    "\n" + hostEvent("attribute 15") +
    "\n\t Author: the bitlab developers, student number none, group bitlab, 20 December 2026 \n" +
    hostEvent("sleep 3000") + kPause;
const std::string kDivInvalid = w(u8"\n\n Невалиден вход - очаква се цяло число.");

// One line for each binary digit of a positive number: 10 takes four steps, with the divisors 1,
// 2, 4 and 8. Zero and negative numbers take none.
std::string steps(int count)
{
    std::string text;
    // Wider than int because the loop doubles it once more after the last step: with 31 steps the
    // last divisor shown is 1073741824, and place then becomes 2147483648.
    long long place = 1;
    for (int i = 0; i < count; ++i, place *= 2) {
        text += w(u8"\n Стъпка ") + std::to_string(i) + w(u8", делител = ") + std::to_string(place) +
                hostEvent("sleep 500");
    }
    return text;
}

// A delay follows each digit, so the digits are not next to each other in the expected text: "11"
// gives a digit, an event, a digit and an event.
std::string digits(const std::string& binary)
{
    std::string text;
    for (const char d : binary) {
        text += std::string(1, d) + hostEvent("sleep 200");
    }
    return text;
}

// One whole round, from the cleared screen to the question, so rounds can be joined with +.
// stepCount is given apart from the digits because the two differ: 0 shows one digit after no
// steps, and -1 shows 32 digits after no steps.
std::string conversion(const std::string& number, int stepCount, const std::string& hex, const std::string& binary)
{
    return kDivScreen + steps(stepCount) + w(u8"\n\n Числото: ") + number + w(u8" в шестнадесетичен код е: ") + hex +
           w(u8"\n Числото: ") + number + w(u8" в двоичен код е: ") + digits(binary) + kDivQuestion;
}

// Y or y starts another round; N, n, x and the end of input all finish. In "5 yes" the y is the
// answer and "es" is left to be read as the next number, which is refused. Refused input goes
// straight to the end, without the question: the y after 2147483648 changes nothing.
const ProgramCase kDivstepsCases[] = {
    {"worked example 10", "10\nn\n", kDivStart + conversion("10", 4, "a", "1010") + kDivEnd},
    {"zero", "0 N", kDivStart + conversion("0", 0, "0", "0") + kDivEnd},
    {"one, then again with Y and y", "1 Y 1024 y 999999999 x",
     kDivStart + conversion("1", 1, "1", "1") + conversion("1024", 11, "400", "10000000000") +
         conversion("999999999", 30, "3b9ac9ff", "111011100110101100100111111111") + kDivEnd},
    {"negative: the 32 digits of the two's complement", "-1 y -6 y -2147483648 n",
     kDivStart + conversion("-1", 0, "ffffffff", std::string(32, '1')) +
         conversion("-6", 0, "fffffffa", "11111111111111111111111111111010") +
         conversion("-2147483648", 0, "80000000", "1" + std::string(31, '0')) + kDivEnd},
    {"two to the 30th", "1073741824 n",
     kDivStart + conversion("1073741824", 31, "40000000", "1" + std::string(30, '0')) + kDivEnd},
    {"largest", "2147483647 n", kDivStart + conversion("2147483647", 31, "7fffffff", std::string(31, '1')) + kDivEnd},
    {"only the first character answers", "5 yes\n",
     kDivStart + conversion("5", 3, "5", "101") + kDivScreen + kDivInvalid + kDivEnd},
    {"above 32 bits", "2147483648 y", kDivStart + kDivScreen + kDivInvalid + kDivEnd},
    {"letters", "abc", kDivStart + kDivScreen + kDivInvalid + kDivEnd},
    {"the end of input at the question ends as N does", "3", kDivStart + conversion("3", 2, "3", "11") + kDivEnd},
    {"empty input", "", kDivStart + kDivScreen + kDivInvalid + kDivEnd},
};

PROGRAM_CASES(divsteps, kDivstepsCases);

// --- patterntable ---------------------------------------------------------------

const std::string kIntroduction = w(u8"\n Програмата моделира вариант на преобразуване от десетичен в двоичен код."
                                    u8"\n Използва се рекурсивна функция binary( ) за преобразуване чрез делене на 2"
                                    u8"\n и отделяне на остатъците (0 или 1)."
                                    u8"\n По въведена от клавиатурата стойност на двоичните битове се определя"
                                    u8"\n броя двоични комбинации и се заделя съответна динамична памет "
                                    u8"\n (приложен е вариант с указател към указатели - **). "
                                    u8"\n На екрана се извежда всяка от стойностите в десетичен и в двоичен код - "
                                    u8"\n с подсказващ текст. "
                                    u8"\n Използвани са цветови ефекти, както и анимация на текста. ");

// Goes byte by byte, so it has to be given the Windows-1251 text, where a Cyrillic letter is one
// byte and gets one delay. In UTF-8 each letter would be split in two. Line ends and blanks have
// their delay too.
std::string typedOut(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        out += std::string(1, c) + hostEvent("sleep 50");
    }
    return out;
}

// All that comes before the number is read, so the refused cases begin with it as well. Only the
// introduction is typed out with delays; the prompt appears at once.
const std::string kTableStart = hostEvent("title " + w(u8"Програма за преобразуване от десетичен в двоичен код.")) +
                                hostEvent("code page 1251") + "Active code page: 1251\n" + hostEvent("color FA") +
                                typedOut(kIntroduction) + hostEvent("sleep 2000") + hostEvent("cls") +
                                hostEvent("color EC") + w(u8"\n Въведете n = ");
const std::string kTableHeader = w(u8"\n   Число Двоичен код ") + "\n";
const std::string kTableEnd = hostEvent("sleep 5000") + hostEvent("color 67") +
                              w(u8"\n\t Автор: разработчиците на bitlab, група bitlab, специалност информатика. ") +
                              "\n" + kPause;

// A row's index is its number, so the patterns must be given in order from 0. The delay comes
// before the line end. An empty list gives no text, while a list with one empty pattern still
// gives the row "     0:  ".
std::string tableRows(const std::vector<std::string>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += padded(std::to_string(i), 6) + ":  " + rows[i] + hostEvent("sleep 200") + "\n";
    }
    return text;
}

// 2 to the power n rows, each the last n of 32 digits: for n = 4 and i = 5 the cut starts at
// position 28 and leaves 0101. n must be from 0 to 31 for the shift; at 0, the cut at position 32
// is allowed and gives one empty pattern.
std::vector<std::string> allPatterns(int n)
{
    std::vector<std::string> rows;
    for (unsigned i = 0; i < (1u << n); ++i) {
        rows.push_back(std::bitset<32>(i).to_string().substr(static_cast<std::size_t>(32 - n)));
    }
    return rows;
}

// Zero bits still make one combination, hence one row without digits; -3 makes none, but the
// header is shown. A number over 30 or one that cannot be read is refused before the header.
// 2147483647 gets the message about the limit, not the one for unreadable input.
const ProgramCase kPatterntableCases[] = {
    {"three bits", "3\n",
     kTableStart + kTableHeader + tableRows({"000", "001", "010", "011", "100", "101", "110", "111"}) + kTableEnd},
    {"two bits", "2", kTableStart + kTableHeader + tableRows({"00", "01", "10", "11"}) + kTableEnd},
    {"four bits", "4", kTableStart + kTableHeader + tableRows(allPatterns(4)) + kTableEnd},
    {"ten bits", "10", kTableStart + kTableHeader + tableRows(allPatterns(10)) + kTableEnd},
    {"one bit", "1", kTableStart + kTableHeader + tableRows({"0", "1"}) + kTableEnd},
    {"no bits", "0", kTableStart + kTableHeader + tableRows({""}) + kTableEnd},
    {"negative", "-3", kTableStart + kTableHeader + kTableEnd},
    {"31 bits", "31", kTableStart + w(u8"\n Броят на битовете трябва да е най-много 30.") + "\n" + kTableEnd},
    {"largest int", "2147483647",
     kTableStart + w(u8"\n Броят на битовете трябва да е най-много 30.") + "\n" + kTableEnd},
    {"letters", "n", kTableStart + w(u8"\n Невалиден вход - очаква се цяло число.") + "\n" + kTableEnd},
    {"empty input", "", kTableStart + w(u8"\n Невалиден вход - очаква се цяло число.") + "\n" + kTableEnd},
};

PROGRAM_CASES(patterntable, kPatterntableCases);

}  // namespace
