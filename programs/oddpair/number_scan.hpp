// The reader's insides (number_reader.cpp and the path files): the block of
// input, and the scan of it, written once for every path; a path gives
// the scan its two primitives:
//   Masks masksAt(const char* p)        bit i set for a digit (a blank, a
//                                       minus) at p[i], i = 0..63
//   uint64_t valueOfDigits(p, count)    the value of 1..19 digits at p
// Private to the reader.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "number_reader.hpp"

namespace numbers::scan {

// --- the block -------------------------------------------------------------------

struct Block {
    static constexpr std::size_t kSize = 1 << 18;
    static constexpr std::size_t kPadding = 128;     // zero bytes after the data: neither digit nor blank
    static constexpr std::size_t kBefore = 64;       // room for loads that end in the block's first bytes
    static constexpr std::size_t kLongestKept = 24;  // what is kept of a number split by the block's end
    static constexpr std::size_t kHead = 64;         // where a read lands: what is kept goes right before
    static constexpr int kWindows = 8;               // the fast scan's windows at a time

    // 64-byte aligned, as is every read's place (the kernel copies to it faster).
    alignas(64) char storage[kBefore + kSize + kPadding];
    char* data = storage + kBefore;
    std::size_t at = 0;   // the next byte to scan
    std::size_t end = 0;  // the end of the data
    bool inputEnded = false;
    bool failedJoined = false;  // the last failed read began with no blank before it
    bool numbersLong = false;   // the last run queued took more than 8 bytes a number
    Source source = nullptr;
};
extern Block block;

// Moves the unfinished number from `keep` to the front and reads what the
// source has now (waiting for one byte at least).
void refill(std::size_t keep);

// The largest magnitude of a queued number: one more when it is negative.
inline constexpr std::uint64_t kLargestMagnitude = 9223372036854775807u;

struct Masks {
    std::uint64_t digits;
    std::uint64_t blanks;
    std::uint64_t minus;
};

inline bool onlyNumberBytes(const Masks& masks)
{
    return (masks.digits | masks.blanks | masks.minus) == ~std::uint64_t{0};
}

// --- the scan, for a path ----------------------------------------------------------

// The first position from p whose byte is not in `run` (Masks::digits or
// Masks::blanks); block.end at the most, the padding being neither.
template <typename Path>
std::size_t endOfRun(std::size_t p, std::uint64_t Masks::* run)
{
    for (;; p += 64) {
        const std::uint64_t others = ~(Path::masksAt(block.data + p).*run);
        if (others != 0) {
            return std::min(p + static_cast<std::size_t>(std::countr_zero(others)), block.end);
        }
    }
}

// Where the bytes from `at` hold only digits, blanks and minus signs right
// before a digit (no plus, no other character), every number that ends in
// the next eight 64-byte windows is converted at once and queued: their
// magnitudes and signs, in order. A number may run from one window into
// the next; one of more than 19 digits, one that runs on past the last
// window, a minus that is no sign, and everything near the block's end
// are left for the careful path.
template <typename Path>
bool queueNumbersAhead()
{
    constexpr auto kWindows = static_cast<std::size_t>(Block::kWindows);
    static_assert(32 * kWindows <= detail::Ahead::kCapacity);
    detail::Ahead& ahead = detail::ahead;
    ahead.head = 0;
    ahead.count = 0;
    if (block.at + 64 * (kWindows + 1) > block.end) {
        return false;
    }
    std::size_t base = block.at;
    Masks current = Path::masksAt(block.data + base);
    if (!onlyNumberBytes(current)) {
        return false;
    }
    constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t openStart = kNone;  // where a number still open at a window's end began
    bool openNegative = false;
    std::uint64_t minusBefore = 0;  // bit 0: the byte before the window is a minus
    std::size_t consumed = block.at;
    for (std::size_t window = 0; window < kWindows; ++window) {
        const Masks next = Path::masksAt(block.data + base + 64);
        const bool nextClean = onlyNumberBytes(next);
        // Whether byte 63's number goes on; unknown, so taken as yes, when
        // the next window holds other characters.
        const std::uint64_t goesOn = nextClean ? (next.digits & 1) : 1;
        const std::uint64_t digits = current.digits;
        const std::uint64_t digitAfter = (digits >> 1) | ((nextClean ? next.digits & 1 : 0) << 63);
        if ((current.minus & ~digitAfter) != 0) {
            break;  // a minus that is no sign: the careful path says what it is
        }
        const std::uint64_t signedAt = (current.minus << 1) | minusBefore;  // bit i: a minus before byte i
        std::uint64_t starts = digits & ~((digits << 1) | (openStart != kNone ? 1 : 0));
        std::uint64_t ends = digits & ~((digits >> 1) | (goesOn << 63));
        while (ends != 0) {
            std::size_t first = openStart;
            bool negative = openNegative;
            if (first == kNone) {
                const auto at = static_cast<unsigned>(std::countr_zero(starts));
                first = base + at;
                negative = ((signedAt >> at) & 1) != 0;
                starts &= starts - 1;
            }
            openStart = kNone;
            const std::size_t end = base + static_cast<std::size_t>(std::countr_zero(ends)) + 1;
            const auto digitCount = static_cast<int>(end - first);
            if (digitCount > 19) {
                block.at = consumed;
                return ahead.count > 0;
            }
            const std::uint64_t magnitude = Path::valueOfDigits(block.data + first, digitCount);
            const std::uint64_t sign = negative ? 1 : 0;
            if (magnitude > kLargestMagnitude + sign) {
                block.at = consumed;  // no 64-bit value: the careful read refuses it
                return ahead.count > 0;
            }
            const std::uint64_t pattern = (magnitude ^ (0 - sign)) + sign;  // -magnitude when negative
            ahead.values[ahead.count++] = static_cast<long long>(pattern);
            consumed = end;
            ends &= ends - 1;
        }
        if (starts != 0) {
            const auto at = static_cast<unsigned>(std::countr_zero(starts));
            openStart = base + at;
            openNegative = ((signedAt >> at) & 1) != 0;
        }
        if (!nextClean) {
            break;
        }
        minusBefore = current.minus >> 63;
        base += 64;
        current = next;
    }
    block.at = consumed;
    return ahead.count > 0;
}

// The count of digits that begin the eight bytes of `bytes` (the first
// byte the lowest): 0 to 8.
inline int leadingDigits(std::uint64_t bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t fromZero = bytes ^ (kOnes * '0');  // a digit's byte becomes 0..9
    // High bit set in each byte that is no digit: 10 or more in its low seven
    // bits, or a high bit of its own (no carry crosses a byte).
    const std::uint64_t other = (((fromZero & kLow7) + kOnes * (0x80u - 10)) | fromZero) & kHigh;
    return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// Eight bytes from p, the first the lowest whatever the machine's order.
inline std::uint64_t eightBytesAt(const char* p)
{
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&bytes, p, sizeof bytes);
    } else {
        for (int i = 0; i < 8; ++i) {
            bytes |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        }
    }
    return bytes;
}

constexpr bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Another scan of the same bytes, for a path whose masks of 64 bytes cost
// more than the numbers: one number at a time, its digits found eight at a
// time in a word. From block.at, numbers as the stream reads them, each
// followed by a blank or a minus, are converted and queued (kRun at most);
// it stops, for the careful read, at anything else (a plus, a minus that
// is no sign, a number of more than 19 digits or beyond a 64-bit value,
// any other byte) and 64 bytes before the block's end, where a number may
// go on in the next read.
template <typename Path>
bool queueNumbersByWords()
{
    detail::Ahead& ahead = detail::ahead;
    ahead.head = 0;
    ahead.count = 0;
    const char* const data = block.data;
    if (block.end < 64) {
        return false;
    }
    const std::size_t last = block.end - 64;  // no number begins after it
    std::size_t at = block.at;
    while (ahead.count < detail::Ahead::kRun) {
        std::size_t first = at;
        while (first < last && isBlank(data[first])) {
            ++first;
        }
        if (first >= last) {
            break;
        }
        const bool negative = data[first] == '-';
        const std::size_t digitsFrom = first + (negative ? 1 : 0);
        int count = leadingDigits(eightBytesAt(data + digitsFrom));
        if (count == 8) {
            const int more = leadingDigits(eightBytesAt(data + digitsFrom + 8));
            count += more;
            if (more == 8) {
                count += leadingDigits(eightBytesAt(data + digitsFrom + 16));
            }
        }
        const std::size_t end = digitsFrom + static_cast<std::size_t>(count);
        if (count == 0 || count > 19 || !(isBlank(data[end]) || data[end] == '-')) {
            break;
        }
        const std::uint64_t magnitude = Path::valueOfDigits(data + digitsFrom, count);
        const std::uint64_t sign = negative ? 1 : 0;
        if (magnitude > kLargestMagnitude + sign) {
            break;  // no 64-bit value: the careful read refuses it
        }
        const std::uint64_t pattern = (magnitude ^ (0 - sign)) + sign;  // -magnitude when negative
        ahead.values[ahead.count++] = static_cast<long long>(pattern);
        at = end;
    }
    block.at = at;
    return ahead.count > 0;
}

// One number, byte by byte where it must be: a sign, a number split by the
// block's end, the end of the input, anything that is not a number.
template <typename Path>
bool readCarefully(long long& value, unsigned long long limit)
{
    std::size_t digitsFrom = 0;
    std::size_t digitsEnd = 0;
    bool negative = false;
    bool blankBefore = false;
    for (;;) {
        const std::size_t first = endOfRun<Path>(block.at, &Masks::blanks);
        blankBefore = blankBefore || first != block.at;
        if (first == block.end) {
            if (block.inputEnded) {
                block.at = first;
                block.failedJoined = false;  // nothing at all: not joined to anything
                return false;
            }
            refill(first);
            continue;
        }
        const char lead = block.data[first];
        negative = lead == '-';
        digitsFrom = first + ((lead == '-' || lead == '+') ? 1 : 0);
        digitsEnd = endOfRun<Path>(digitsFrom, &Masks::digits);
        if (digitsEnd == block.end && !block.inputEnded) {
            refill(first);  // the number may go on in the next block
            continue;
        }
        break;
    }
    block.at = digitsEnd;
    block.failedJoined = !blankBefore;
    if (digitsEnd == digitsFrom) {
        return false;
    }
    while (digitsEnd - digitsFrom > 19 && block.data[digitsFrom] == '0') {
        ++digitsFrom;
    }
    const auto digitCount = static_cast<int>(digitsEnd - digitsFrom);
    if (digitCount > 19) {
        return false;
    }
    const std::uint64_t magnitude = Path::valueOfDigits(block.data + digitsFrom, digitCount);
    if (magnitude > limit + (negative ? 1 : 0)) {
        return false;
    }
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

// Queues what a path's scan can of the numbers from block.at: by the
// path's own scan of many windows where it has one, else as above.
template <typename Path>
bool fillAheadBy()
{
    if constexpr (requires { Path::queueNumbersAhead(); }) {
        return Path::queueNumbersAhead();
    } else {
        return queueNumbersAhead<Path>();
    }
}

// Called when no number converted ahead is left.
template <typename Path>
bool readNumberBy(long long& value, unsigned long long limit)
{
    if (!fillAheadBy<Path>()) {
        return readCarefully<Path>(value, limit);
    }
    return readNumber(value, limit);
}

// --- the paths' entry points (one file each) ------------------------------------------

// A path's two primitives, for the tests that check them alone.
struct Primitives {
    Masks (*masksAt)(const char* p);
    std::uint64_t (*valueOfDigits)(const char* p, int count);
};
extern const Primitives kPortablePrimitives;
extern const Primitives kSse2Primitives;  // empty where the path is not there
extern const Primitives kAvx2Primitives;
extern const Primitives kAvx512Primitives;

// Each path's two entries: one number (readNumberBy), and the queue
// filled ahead (fillAheadBy).
bool readPortably(long long& value, unsigned long long limit);
bool fillPortably();
bool readBySse2(long long& value, unsigned long long limit);  // where the build has x86-64
bool fillBySse2();
bool readByAvx2(long long& value, unsigned long long limit);  // the same, compiled for AVX2
bool fillByAvx2();
bool readByAvx512(long long& value, unsigned long long limit);  // the same, for AVX-512
bool fillByAvx512();
// Whether the build compiled the AVX2 and the AVX-512 path for their
// instructions (a compiler that can).
extern const bool kBuiltForAvx2;
extern const bool kBuiltForAvx512;

}  // namespace numbers::scan
