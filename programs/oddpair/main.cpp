// oddpair: reads a count and that many 64-bit values, in which all but two
// values occur an even number of times, and prints those two, smaller
// first, found in one pass with XOR accumulators. Nothing is stored, and
// input is read in large blocks, so memory use does not depend on the count.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "console_host.hpp"
#include "stream_input.hpp"

std::int32_t n = 0;
long long m = 0;
long long k[63];

// =========================================================================
// Reading: the stream's integer extraction (white space skipped, optional
// sign, decimal digits, failure on no digits or out of range), done on
// blocks of standard input without a stream in between.
// =========================================================================

namespace {

constexpr std::size_t kBlockSize = 1 << 16;
constexpr std::size_t kLongestFastNumber = 64;  // a number this long is read without refilling

// One byte more than a block, for the NUL that stops every digit loop.
char block[kBlockSize + kLongestFastNumber + 1];
const char* at = block;
const char* blockEnd = block;
bool inputEnded = false;

// Keeps at least kLongestFastNumber bytes ahead of `at` while input lasts.
void refill()
{
    const auto left = static_cast<std::size_t>(blockEnd - at);
    std::memmove(block, at, left);
    std::size_t size = left;
    while (!inputEnded && size < kLongestFastNumber) {
        const std::ptrdiff_t got = console::readStandardInput(block + size, kBlockSize);
        if (got <= 0) {
            inputEnded = true;
        } else {
            size += static_cast<std::size_t>(got);
        }
    }
    at = block;
    blockEnd = block + size;
    block[size] = '\0';
}

bool isWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// --- eight digits at a time -----------------------------------------------

std::uint64_t load8(const char* p)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;  // the first character in the lowest byte
}

// How many of the eight characters, from the first, are digits.
int digitRun(std::uint64_t bytes)
{
    const std::uint64_t highNibbleNot3 = (bytes & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u;
    const std::uint64_t lowNibbleAbove9 = ((bytes & 0x0F0F0F0F0F0F0F0Fu) + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u;
    const std::uint64_t notDigit = (((highNibbleNot3 | lowNibbleAbove9) >> 4) + 0x7F7F7F7F7F7F7F7Fu) & 0x8080808080808080u;
    return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

// The value of the first `count` (1..8) characters, all digits.
std::uint64_t digitsValue(std::uint64_t bytes, int count)
{
    std::uint64_t digits = (bytes & 0x0F0F0F0F0F0F0F0Fu) << (8 * (8 - count));  // leading zeros in front
    digits = (digits * 2561) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
    digits = ((digits & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
    return digits;
}

constexpr std::uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Up to 16 digits at `at`: their count, and their value in `magnitude`;
// -1 when there are more, for the careful loop.
int readShortDigitRun(std::uint64_t& magnitude)
{
    const std::uint64_t first = load8(at);
    const int firstCount = digitRun(first);
    if (firstCount == 0) {
        return 0;
    }
    if (firstCount < 8) {
        magnitude = digitsValue(first, firstCount);
        return firstCount;
    }
    const std::uint64_t second = load8(at + 8);
    const int secondCount = digitRun(second);
    if (secondCount == 8) {
        return -1;
    }
    magnitude = digitsValue(first, 8) * kPowersOfTen[secondCount] + (secondCount > 0 ? digitsValue(second, secondCount) : 0);
    return 8 + secondCount;
}

// Any run of digits: leading zeros, then up to 19 significant digits, which
// cannot overflow 64 bits; a 20th makes the number too large.
bool readLongDigitRun(std::uint64_t& magnitude, bool& tooLarge)
{
    bool any = false;
    int significant = 0;
    magnitude = 0;
    for (;;) {
        while (*at == '0' && significant == 0) {
            ++at;
            any = true;
        }
        for (auto digit = static_cast<unsigned>(*at - '0'); digit <= 9; digit = static_cast<unsigned>(*at - '0')) {
            magnitude = significant < 19 ? magnitude * 10 + digit : magnitude;
            ++significant;
            ++at;
            any = true;
        }
        if (at != blockEnd || inputEnded) {
            break;
        }
        refill();  // a run of digits longer than the look-ahead
    }
    tooLarge = significant > 19;
    return any;
}

// A decimal number of at most `limit` in magnitude (one more when it is
// negative); false, with `value` untouched, when there is none. The digits
// of a refused number are consumed, as the stream consumes them.
bool readInteger(long long& value, unsigned long long limit)
{
    for (;;) {
        while (isWhiteSpace(*at)) {
            ++at;
        }
        if (at != blockEnd || inputEnded) {
            break;
        }
        refill();
    }
    if (blockEnd - at < static_cast<std::ptrdiff_t>(kLongestFastNumber) && !inputEnded) {
        refill();
    }
    const bool negative = *at == '-';
    at += (*at == '-' || *at == '+') ? 1 : 0;

    std::uint64_t magnitude = 0;
    bool tooLarge = false;
    const int count = readShortDigitRun(magnitude);
    if (count > 0) {
        at += count;
    } else if (count == 0 || !readLongDigitRun(magnitude, tooLarge)) {
        return false;
    }
    if (tooLarge || magnitude > limit + (negative ? 1 : 0)) {
        return false;
    }
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool readCount(std::int32_t& count)
{
    long long value = 0;
    if (!readInteger(value, 2147483647ull)) {
        return false;
    }
    count = static_cast<std::int32_t>(value);
    return true;
}

// =========================================================================
// Accumulating: k[j] is the XOR of the non-negative values with bit j set.
// Instead of one step for each set bit, each value takes eight: into
// byteXor[p][b], the XOR of the values whose byte p is b. At the end k[j]
// for bit t of byte p is the XOR of byteXor[p][b] over every b with bit t
// set: the same accumulators, from a table of fixed size.
// =========================================================================

unsigned long long byteXor[8][256];

void accumulate(long long a)
{
    if (a <= 0) {
        return;  // the scan over the masks stops at once for these
    }
    const auto bits = static_cast<unsigned long long>(a);
    for (int p = 0; p < 8; ++p) {
        byteXor[p][(bits >> (8 * p)) & 0xFFu] ^= bits;
    }
}

void gatherAccumulators()
{
    for (int j = 0; j < 63; ++j) {
        const int p = j / 8;
        const unsigned bit = 1u << (j % 8);
        unsigned long long sum = 0;
        for (unsigned b = 0; b < 256; ++b) {
            if ((b & bit) != 0) {
                sum ^= byteXor[p][b];
            }
        }
        k[j] = static_cast<long long>(sum);
    }
}

// The two values, when m has no bit below 63: m is then exactly the sign
// bit, so the odd-occurring values differ in it alone. The non-negative one
// is in every k[j] of its bits (or it is 0), the other is it XOR m.
long long nonNegativeOfSignBitPair()
{
    for (const long long value : k) {
        if (value != 0) {
            return value;
        }
    }
    return 0;
}

}  // namespace

int main()
{
    long long mask[63];
    long long a = 1;
    long long b = 0;
    std::int32_t i = 0;

    for (i = 0; i < 63; ++i) {
        mask[i] = a;
        a = static_cast<long long>(static_cast<unsigned long long>(a) << 1);
    }

    if (!readCount(n)) {
        std::cout << "The count of values is missing or is not a number from -2147483648 to 2147483647." << std::endl;
        console::system("pause");
        return 0;
    }
    for (i = 0; i < n; ++i) {
        if (!readInteger(a, 9223372036854775807ull)) {
            std::cout << "Value " << i + 1 << " of " << n << " is missing or is not a 64-bit whole number." << std::endl;
            console::system("pause");
            return 0;
        }
        m ^= a;
        accumulate(a);
    }
    gatherAccumulators();

    for (i = 0; i < 63; ++i) {
        if ((mask[i] & m) != 0) {
            break;
        }
    }
    if (m == 0) {
        std::cout << "No two different values occur an odd number of times." << std::endl;
        console::system("pause");
        return 0;
    }
    a = i < 63 ? k[i] : nonNegativeOfSignBitPair();
    b = a ^ m;
    if (a > b) {
        a = m ^ a;  // now b
        b = m ^ a;  // now the old a
    }

    std::cout << a << " " << b;
    console::system("pause");
    return 0;
}
