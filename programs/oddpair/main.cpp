// oddpair: reads a count and that many 64-bit values, in which all but two
// values occur an even number of times, and prints those two, smaller
// first, found in one pass with XOR accumulators. Nothing is stored, and
// input is read in blocks of one reused buffer, so memory use does not
// depend on the count.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console_host.hpp"
#include "stream_input.hpp"

std::int32_t n = 0;
long long m = 0;
long long k[63];

// =========================================================================
// Reading: the stream's integer extraction (white space skipped, optional
// sign, decimal digits, failure on no digits or out of range), done on
// blocks of standard input without a stream in between.
//
// A number is complete once the byte after its last digit has arrived (or
// the input has ended): a read never waits for more than that, so a value
// typed by hand is taken as soon as its line ends. Blocks are scanned 64
// bytes at a time through bit masks of their digits and blanks.
// =========================================================================

namespace {

constexpr std::size_t kBlockSize = 1 << 18;
constexpr std::size_t kPadding = 64;  // zero bytes after the data: neither digit nor blank
constexpr std::size_t kLongestKept = 24;  // what is kept of a number split by the block's end

// Room before the block's first byte, for loads that end in the block.
char storage[20 + kBlockSize + kPadding];
char* const block = storage + 20;
std::size_t at = 0;
std::size_t blockEnd = 0;
bool inputEnded = false;

// --- masks of 64 bytes: bit i for byte i ----------------------------------

struct Masks {
    std::uint64_t digits;
    std::uint64_t blanks;
};

#if defined(__SSE2__)
std::uint64_t inRange(__m128i bytes, char low, int count)
{
    // Bytes from `low` to low + count - 1, as one signed comparison.
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(low + 128)));
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)))));
}

Masks masksAt(const char* p)
{
    Masks masks = {0, 0};
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const auto space = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
        masks.digits |= inRange(bytes, '0', 10) << (16 * part);
        masks.blanks |= (space | inRange(bytes, '\t', 5)) << (16 * part);
    }
    return masks;
}
#else
Masks masksAt(const char* p)
{
    Masks masks = {0, 0};
    for (unsigned i = 0; i < 64; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        masks.digits |= static_cast<std::uint64_t>(c - '0' < 10u) << i;
        masks.blanks |= static_cast<std::uint64_t>(c == ' ' || c - '\t' < 5u) << i;
    }
    return masks;
}
#endif

// The first position from p whose byte is not in `run` (Masks::digits or
// Masks::blanks); blockEnd at the most, the padding being neither.
std::size_t endOfRun(std::size_t p, std::uint64_t Masks::*run)
{
    for (;; p += 64) {
        const std::uint64_t others = ~(masksAt(block + p).*run);
        if (others != 0) {
            return std::min(p + static_cast<std::size_t>(std::countr_zero(others)), blockEnd);
        }
    }
}

// --- the block --------------------------------------------------------------

// Moves the unfinished number from `keep` to the front and reads what
// standard input has now (waiting for one byte at least). Of a number's
// leading zeros one is kept, and of a number far too long only enough
// digits to know it is too long.
void refill(std::size_t keep)
{
    std::size_t size = 0;
    if (keep < blockEnd && (block[keep] == '-' || block[keep] == '+')) {
        block[size++] = block[keep++];
    }
    while (keep + 1 < blockEnd && block[keep] == '0') {
        ++keep;
    }
    const std::size_t left = std::min(blockEnd - keep, kLongestKept);
    std::memmove(block + size, block + keep, left);
    size += left;
    const std::ptrdiff_t got = console::readStandardInput(block + size, kBlockSize - size);
    if (got <= 0) {
        inputEnded = true;
    } else {
        size += static_cast<std::size_t>(got);
    }
    std::memset(block + size, 0, kPadding);
    at = 0;
    blockEnd = size;
}

// --- digits to a value --------------------------------------------------------

#if defined(__SSE2__)
// The value of 1 to 19 digits at p: at most 9999999999999999999, which
// fits. The last 16 (or fewer) digits are converted side by side: pairs,
// then fours, then eights; the bytes before p are masked off (the block has
// room before its first byte for that load).
std::uint64_t valueOfDigits(const char* p, int count)
{
    const int low = count < 16 ? count : 16;
    __m128i digits = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + count - 16)), _mm_set1_epi8('0'));
    // Lanes 16 - low .. 15 hold the digits; earlier lanes are cleared.
    const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    digits = _mm_and_si128(digits, _mm_cmpgt_epi8(lane, _mm_set1_epi8(static_cast<char>(15 - low))));
    const __m128i zero = _mm_setzero_si128();
    const __m128i tensAndOnes = _mm_set1_epi32(0x0001000A);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tensAndOnes),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tensAndOnes));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    const auto high8 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low8 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    std::uint64_t value = std::uint64_t{high8} * 100000000u + low8;
    // The leading 0 to 3 digits, the last bytes of the four before the
    // sixteen, without a branch.
    const int lead = count > 16 ? count - 16 : 0;
    std::uint32_t leadBytes = 0;
    std::memcpy(&leadBytes, p + count - 20, sizeof leadBytes);
    std::uint64_t leading = (leadBytes & 0x0F0F0F0Fu) & static_cast<std::uint32_t>(0xFFFFFFFFull << (8 * (4 - lead)));
    leading = (leading * 10 + (leading >> 8)) & 0x00FF00FFu;
    leading = (leading * 100 + (leading >> 16)) & 0x0000FFFFu;
    return value + leading * 10000000000000000u;
}
#else
std::uint64_t load8(const char* p)
{
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    return bytes;  // the first character in the lowest byte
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

// The value of 1 to 19 digits at p: at most 9999999999999999999, which fits.
std::uint64_t valueOfDigits(const char* p, int count)
{
    if (count <= 8) {
        return digitsValue(load8(p), count);
    }
    const std::uint64_t last8 = digitsValue(load8(p + count - 8), 8);
    if (count <= 16) {
        return digitsValue(load8(p), count - 8) * 100000000u + last8;
    }
    const std::uint64_t middle8 = digitsValue(load8(p + count - 16), 8);
    return digitsValue(load8(p), count - 16) * 10000000000000000u + middle8 * 100000000u + last8;
}
#endif

// --- whole numbers ahead, many at a time --------------------------------------
// Where the bytes from `at` hold only digits and blanks (no sign, no other
// character), every number that ends in the next few 64-byte windows is
// converted at once and queued: their magnitudes, in order. A number may
// run from one window into the next; one of more than 19 digits, one that
// runs on past the last window, and everything near the block's end are
// left for the careful path.

constexpr int kWindows = 4;
std::uint64_t queued[32 * kWindows];
int queueHead = 0;
int queueSize = 0;

bool onlyDigitsAndBlanks(const Masks& masks)
{
    return (masks.digits | masks.blanks) == ~std::uint64_t{0};
}

bool queueNumbersAhead()
{
    queueHead = 0;
    queueSize = 0;
    if (at + 64 * (kWindows + 1) > blockEnd) {
        return false;
    }
    std::size_t base = at;
    Masks current = masksAt(block + base);
    if (!onlyDigitsAndBlanks(current)) {
        return false;
    }
    constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t openStart = kNone;  // where a number still open at a window's end began
    std::size_t consumed = at;
    for (int window = 0; window < kWindows; ++window) {
        const Masks next = masksAt(block + base + 64);
        const bool nextClean = onlyDigitsAndBlanks(next);
        // Whether byte 63's number goes on; unknown, so taken as yes, when
        // the next window holds other characters.
        const std::uint64_t goesOn = nextClean ? (next.digits & 1) : 1;
        const std::uint64_t digits = current.digits;
        std::uint64_t starts = digits & ~((digits << 1) | (openStart != kNone ? 1 : 0));
        std::uint64_t ends = digits & ~((digits >> 1) | (goesOn << 63));
        while (ends != 0) {
            std::size_t first = openStart;
            if (first == kNone) {
                first = base + static_cast<std::size_t>(std::countr_zero(starts));
                starts &= starts - 1;
            }
            openStart = kNone;
            const std::size_t end = base + static_cast<std::size_t>(std::countr_zero(ends)) + 1;
            const auto count = static_cast<int>(end - first);
            if (count > 19) {
                at = consumed;
                return queueSize > 0;
            }
            queued[queueSize++] = valueOfDigits(block + first, count);
            consumed = end;
            ends &= ends - 1;
        }
        if (starts != 0) {
            openStart = base + static_cast<std::size_t>(std::countr_zero(starts));
        }
        if (!nextClean) {
            break;
        }
        base += 64;
        current = next;
    }
    at = consumed;
    return queueSize > 0;
}

// A decimal number of at most `limit` in magnitude (one more when it is
// negative); false, with `value` untouched, when there is none. The digits
// of a refused number are consumed, as the stream consumes them.
bool readCarefully(long long& value, unsigned long long limit)
{
    std::size_t digitsFrom = 0;
    std::size_t digitsEnd = 0;
    bool negative = false;
    for (;;) {
        const std::size_t first = endOfRun(at, &Masks::blanks);
        if (first == blockEnd) {
            if (inputEnded) {
                at = first;
                return false;
            }
            refill(first);
            continue;
        }
        negative = block[first] == '-';
        digitsFrom = first + ((block[first] == '-' || block[first] == '+') ? 1 : 0);
        digitsEnd = endOfRun(digitsFrom, &Masks::digits);
        if (digitsEnd == blockEnd && !inputEnded) {
            refill(first);  // the number may go on in the next block
            continue;
        }
        break;
    }
    at = digitsEnd;
    if (digitsEnd == digitsFrom) {
        return false;
    }
    while (digitsEnd - digitsFrom > 19 && block[digitsFrom] == '0') {
        ++digitsFrom;
    }
    const auto count = static_cast<int>(digitsEnd - digitsFrom);
    if (count > 19) {
        return false;
    }
    const std::uint64_t magnitude = valueOfDigits(block + digitsFrom, count);
    if (magnitude > limit + (negative ? 1 : 0)) {
        return false;
    }
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

inline bool readInteger(long long& value, unsigned long long limit)
{
    if (queueHead == queueSize && !queueNumbersAhead()) {
        return readCarefully(value, limit);
    }
    const std::uint64_t magnitude = queued[queueHead++];
    if (magnitude > limit) {
        return false;
    }
    value = static_cast<long long>(magnitude);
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
