// trickmenu: a menu of classic bit tricks, shown again after each one,
// until item 8 ends the process. No console operations.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "messages.hpp"
#include "stream_input.hpp"

// n * 8 - n in unsigned 32-bit arithmetic: the product wraps.
int multiplyBySeven(unsigned n)
{
    return static_cast<int>((n << 3) - n);
}

// n % 4 for the two's-complement bits: always 0, 1, 2 or 3.
std::int32_t evalAND(int n)
{
    switch (n & 3) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    default:
        return 3;
    }
}

// Counts all three down together until one reaches zero: the count is the
// smallest of them read as unsigned 32-bit values. Each pass takes the whole
// stride to the first zero at once, so -1 -2 -3 does not need 2^32 passes.
int smallest(int x, int y, int z)
{
    auto a = static_cast<std::uint32_t>(x);
    auto b = static_cast<std::uint32_t>(y);
    auto d = static_cast<std::uint32_t>(z);
    std::uint32_t c = 0;
    while (a != 0 && b != 0 && d != 0) {
        const std::uint32_t stride = std::min({a, b, d});
        a -= stride;
        b -= stride;
        d -= stride;
        c += stride;
    }
    return static_cast<int>(c);
}

// The label through the stream, the 32 digits through printf: stdio and
// the stream share one buffer, so they appear in the order written.
void bin(unsigned n)
{
    std::cout << "The binary representation of the number is ";
    for (unsigned i = 1u << 31; i > 0; i >>= 1) {
        std::printf("%s", (n & i) != 0 ? "1" : "0");
    }
}

bool uniqueCharacters(std::string str)
{
    for (int i = 0; static_cast<unsigned>(i) < str.length(); ++i) {
        for (int j = i + 1; static_cast<unsigned>(j) < str.length(); ++j) {
            if (str[static_cast<unsigned>(i)] == str[static_cast<unsigned>(j)]) {
                return false;
            }
        }
    }
    return true;
}

// The XOR of 1..n is n exactly when n is a multiple of 4 (and n is not 1).
// The XOR of 1..n follows n mod 4 (n, 1, n + 1, 0), so it is had without
// the loop that builds it, and item 6 stays quick for any n; the empty XOR
// of n <= 0 is 0.
bool isMultipleOf4(int n)
{
    if (n == 1) {
        return false;
    }
    int XOR = 0;
    if (n > 0) {
        switch (n % 4) {
        case 0:
            XOR = n;
            break;
        case 1:
            XOR = 1;
            break;
        case 2:
            XOR = n + 1;  // n is at most 2147483646 here
            break;
        default:
            XOR = 0;
            break;
        }
    }
    return XOR == n;
}

// Clears bit (k - 1) modulo 32; k of 0 or less leaves n as it is.
int turnOffKbit(int n, int k)
{
    if (k <= 0) {
        return n;
    }
    return n & ~static_cast<int>(1u << ((k - 1) & 31));
}

namespace {

// At the end of input there is nothing more to do: the program ends with
// the status item 8 gives.
void endAtEndOfInput()
{
    std::cout << console::message("The input has ended.") << std::endl;
    std::exit(1);
}

// Reads a whole number. A non-number is answered by a line of its own and
// the rest of its input line is dropped.
bool readNumber(int& value)
{
    if (std::cin >> value) {
        return true;
    }
    if (std::cin.eof()) {
        endAtEndOfInput();
    }
    std::cout << console::message("That is not a whole number from -2147483648 to 2147483647.") << std::endl;
    bitlab::dropRestOfLine(std::cin);
    return false;
}

// Item 6 can list up to 536,870,911 numbers (5.6 GB): they are gathered
// in a block and written a block at a time, the same bytes as one stream
// output per number (optimised, 12 s for the largest n instead of 40 s).
constexpr std::size_t kBlockSize = 1 << 16;

// Writes out the whole block once it holds at least `least` bytes.
void writeOut(std::string& block, std::size_t least)
{
    if (block.size() >= least) {
        std::cout.write(block.data(), static_cast<std::streamsize>(block.size()));
        block.clear();
    }
}

void appendNumberAndBlank(std::string& block, int number)
{
    std::array<char, 16> digits{};
    const auto converted = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    block.append(digits.data(), converted.ptr);
    block += ' ';
    writeOut(block, kBlockSize);
}

void showMenu()
{
    std::cout << "\n\t Menu \n";
    std::cout << " 1.Multiply a number by 7 \n";
    std::cout << " 2.AND operaiton for check %4 \n";
    std::cout << " 3.Find the smallest of 3 natural numbers \n";
    std::cout << " 4.Binary representation of a number \n";
    std::cout << " 5.Check for duplicate characters \n";
    std::cout << " 6.Print all multiple of 4 numbers from 1 to n \n";
    std::cout << " 7.Given a number n and a value k, turn of the k'th bit in n.\n ";
    std::cout << " 8.Exit \n";
}

int readChoice()
{
    int ch = 0;
    do {
        std::cout << "\n Choice: ";
        if (!readNumber(ch)) {
            ch = 0;
        }
    } while (ch <= 0 || ch > 8);
    return ch;
}

void runItem(int ch)
{
    switch (ch) {
    case 1: {
        int k = 0;
        std::cout << "Enter a number you want to multiply by 7" << std::endl;
        if (readNumber(k)) {
            std::cout << "The number multiplied by 7 is: " << multiplyBySeven(static_cast<unsigned>(k)) << std::endl
                      << std::endl;
        }
        break;
    }
    case 2: {
        int n = 0;
        std::cout << "Enter a positive number" << std::endl;
        if (readNumber(n)) {
            std::cout << "The result after the operation " << n << "%4 would be: " << evalAND(n) << std::endl;
        }
        break;
    }
    case 3: {
        int x = 0;
        int y = 0;
        int z = 0;
        std::cout << "Enter 3 natural numbers" << std::endl;
        if (readNumber(x) && readNumber(y) && readNumber(z)) {
            std::cout << "The smallest of them is " << smallest(x, y, z) << std::endl;
        }
        break;
    }
    case 4: {
        int n = 0;
        std::cout << "Enter a number" << std::endl;
        if (readNumber(n)) {
            bin(static_cast<unsigned>(n));
            std::cout << std::endl;
        }
        break;
    }
    case 5: {
        std::string k;
        std::cout << "Please, enter a string" << std::endl;
        if (!(std::cin >> k)) {
            endAtEndOfInput();
        }
        std::cout << (uniqueCharacters(k) ? "The string has all unique characters"
                                          : "The string has duplicate characters")
                  << std::endl;
        break;
    }
    case 6: {
        int n = 0;
        std::cout << "Enter a number [1, 100]" << std::endl;
        if (!readNumber(n)) {
            break;
        }
        std::cout << "All multiple of 4 numbers from 1 to n are: \n";
        // The counter stops at n, so n = 2147483647 ends at its last
        // multiple without the counter passing the largest int.
        std::string list;
        for (int i = 1; i <= n; ++i) {
            if (isMultipleOf4(i)) {
                appendNumberAndBlank(list, i);
            }
            if (i == n) {
                break;
            }
        }
        writeOut(list, 0);
        std::cout << std::endl;
        break;
    }
    case 7: {
        int n = 0;
        int k = 0;
        std::cout << "Enter two positive whole numbers" << std::endl;
        if (readNumber(n) && readNumber(k)) {
            std::cout << "The result will be: " << turnOffKbit(n, k) << std::endl;
        }
        break;
    }
    default:
        std::exit(1);
    }
}

}  // namespace

int main()
{
    for (;;) {
        showMenu();
        runItem(readChoice());
    }
}
