// groupfmt: whole numbers in binary, in groups of eight bits without the
// leading groups that are all zero, until 0 is entered. printf and scanf
// only.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "code_page.hpp"
#include "console_host.hpp"
#include "messages.hpp"

namespace {

char bitOf(std::int32_t x, int bit)
{
    return ((static_cast<std::uint32_t>(x) >> bit) & 1u) != 0 ? '1' : '0';
}

// One group of eight bits, bit `top` first, followed by a blank.
void printGroup(std::int32_t x, int top)
{
    std::printf("%c%c%c%c%c%c%c%c ", bitOf(x, top), bitOf(x, top - 1), bitOf(x, top - 2), bitOf(x, top - 3),
                bitOf(x, top - 4), bitOf(x, top - 5), bitOf(x, top - 6), bitOf(x, top - 7));
}

// One whole number as scanf's %lld reads it (white space skipped, a sign,
// the digits), but defined for every input: %lld's result for a number
// beyond its range is undefined, so the digits are read as text and a
// number of more than 18 significant digits is taken as the largest (or
// smallest) value, outside the 32-bit range as it is.
bool readWide(long long& wide)
{
    char sign[2] = "";
    if (std::scanf(" %1[+-]", sign) == EOF) {
        return false;
    }
    // Each read's result tells only whether the input ended; what it took
    // is in the counts %n stores.
    int zeros = 0;
    const bool ended = std::scanf("%*[0]%n", &zeros) == EOF;  // leading zeros never make a number large
    char digits[20] = "";
    int count = 0;
    if (ended || std::scanf("%19[0-9]%n", digits, &count) != 1) {
        count = 0;
    }
    if (zeros == 0 && count == 0) {
        return false;
    }
    int more = 0;
    if (count == 19 && std::scanf("%*[0-9]%n", &more) == EOF) {
        more = 0;
    }
    const bool negative = sign[0] == '-';
    if (count > 18 || more > 0) {
        wide = negative ? INT64_MIN : INT64_MAX;
        return true;
    }
    long long magnitude = 0;
    for (int i = 0; i < count; ++i) {
        magnitude = magnitude * 10 + (digits[i] - '0');
    }
    wide = negative ? -magnitude : magnitude;
    return true;
}

// Reads one whole number; false at a non-number or the end of input. A
// number outside the 32-bit range is refused with a line of its own and
// the rest of its input line is dropped, and the next number is read.
bool readNumber(std::int32_t& number)
{
    for (;;) {
        long long wide = 0;
        if (!readWide(wide)) {
            return false;
        }
        if (wide >= INT32_MIN && wide <= INT32_MAX) {
            number = static_cast<std::int32_t>(wide);
            return true;
        }
        std::printf(" %s\n\n Number: ",
                    console::message("The number must lie between -2147483648 and 2147483647.").c_str());
        if (std::scanf("%*[^\n]") == EOF) {
            return false;
        }
    }
}

}  // namespace

// Comparisons are on the signed value: a negative number shows its low
// eight bits only.
void PrintBinary(std::int32_t x)
{
    if (x > 16777215) {
        printGroup(x, 31);
    }
    if (x > 65535) {
        printGroup(x, 23);
    }
    if (x > 255) {
        printGroup(x, 15);
    }
    printGroup(x, 7);
}

int main([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
{
    static constexpr auto title = console::cp1251(
        u8"title Програма за преобразуване и представяне в двоична форма на числа, въвеждани от клавиатурата. ");
    console::system(title.c_str());
    std::printf("\n Enter a number (up to 2^31) to get its binary representation. \n Enter \"0\" to exit.\n");

    std::int32_t Input = 1;
    while (Input != 0) {
        std::printf("\n Number: ");
        if (!readNumber(Input)) {
            std::printf(" %s\n", console::message("That is not a number: the program ends.").c_str());
            break;
        }
        std::printf(" Binary: ");
        PrintBinary(Input);
        std::printf("\n");
    }

    std::printf("\n\t Author: the bitlab developers, course group bitlab, student number none \n\n");
    console::system("pause");
    return 1;
}
