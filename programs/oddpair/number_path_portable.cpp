// The reader's portable path: plain C++ on any machine, eight bytes or
// digits at a time in a 64-bit word (SWAR).
#include <bit>
#include <cstring>

#include "number_scan.hpp"

namespace numbers::scan {
namespace {

struct Portable {
    static std::uint64_t load8(const char* p) { return eightBytesAt(p); }

    // Eight bytes at a time in a 64-bit word: each test leaves a byte's
    // high bit set where the byte passes (no carry ever crosses a byte),
    // and the eight high bits are gathered into the mask's eight bits.
    static constexpr std::uint64_t kOnes = 0x0101010101010101u;
    static constexpr std::uint64_t kHigh = 0x8080808080808080u;
    static constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

    // High bit set in the bytes whose low seven bits are `n` or more.
    static std::uint64_t atLeast(std::uint64_t bytes, unsigned n)
    {
        return ((bytes & kLow7) + kOnes * (0x80u - n)) & kHigh;
    }

    static std::uint64_t highBits(std::uint64_t flags)
    {
        return ((flags >> 7) * 0x0102040810204080u) >> 56;  // byte i's flag to bit i
    }

    // A byte's high bit set where it equals `value`: 0 after the XOR, which
    // alone of all bytes neither reaches the high bit adding 0x7F to its low
    // seven bits nor has it of its own.
    static std::uint64_t equal(std::uint64_t bytes, char value)
    {
        const std::uint64_t from = bytes ^ (kOnes * static_cast<unsigned char>(value));
        return ~(((from & kLow7) + kLow7) | from) & kHigh;
    }

    // The blanks are the bytes that are none of the others: a mask of the
    // bytes that are no digit, blank or minus is gathered only where there
    // are such bytes, and the minus signs' only where there are some.
    static Masks masksAt(const char* p)
    {
        Masks masks = {0, 0, 0};
        std::uint64_t others = 0;
        for (std::size_t part = 0; part < 8; ++part) {
            const std::uint64_t bytes = load8(p + 8 * part);
            const std::uint64_t fromZero = bytes ^ (kOnes * '0');  // the digits become 0..9
            const std::uint64_t digits = ~atLeast(fromZero, 10) & ~fromZero & kHigh;
            const std::uint64_t controls = atLeast(bytes, '\t') & ~atLeast(bytes, '\r' + 1) & ~bytes;
            const std::uint64_t minus = equal(bytes, '-');
            const std::uint64_t other = ~(digits | controls | equal(bytes, ' ') | minus) & kHigh;
            masks.digits |= highBits(digits) << (8 * part);
            if ((minus | other) != 0) {
                masks.minus |= highBits(minus) << (8 * part);
                others |= highBits(other) << (8 * part);
            }
        }
        masks.blanks = ~(masks.digits | masks.minus | others);
        return masks;
    }

    // The value of the first `count` (1..8) characters, all digits: pairs,
    // then fours, then the eight, each step one multiplication.
    static std::uint64_t digitsValue(std::uint64_t bytes, int count)
    {
        std::uint64_t digits = (bytes & 0x0F0F0F0F0F0F0F0Fu) << (8 * (8 - count));  // leading zeros in front
        digits = (digits * 2561) >> 8;
        digits = ((digits & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
        digits = ((digits & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
        return digits;
    }

    // Long numbers one at a time, their digits eight at a time: cheaper
    // here than the masks of every 64 bytes, which short numbers, several
    // to a word, make worth their cost. Which of the two comes from the
    // numbers of the last run queued: more than eight bytes each, words.
    static bool queueNumbersAhead()
    {
        const std::size_t from = block.at;
        const bool queued = block.numbersLong ? queueNumbersByWords<Portable>() : scan::queueNumbersAhead<Portable>();
        if (queued) {
            block.numbersLong = block.at - from > 8 * static_cast<std::size_t>(detail::ahead.count);
        }
        return queued;
    }

    static std::uint64_t valueOfDigits(const char* p, int count)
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
};

}  // namespace

bool readPortably(long long& value, unsigned long long limit)
{
    return readNumberBy<Portable>(value, limit);
}

bool fillPortably()
{
    return fillAheadBy<Portable>();
}

const Primitives kPortablePrimitives = {Portable::masksAt, Portable::valueOfDigits};

}  // namespace numbers::scan
