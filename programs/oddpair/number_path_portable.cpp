// The reader's portable path: plain C++ on any machine, eight bytes or
// digits at a time in a 64-bit word (SWAR).
#include <bit>
#include <cstring>

#include "number_scan.hpp"

namespace numbers::scan {
namespace {

struct Portable {
    // Eight characters, the first in the lowest byte whatever the
    // machine's byte order.
    static std::uint64_t load8(const char* p)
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

    static Masks masksAt(const char* p)
    {
        Masks masks = {0, 0, 0};
        for (std::size_t part = 0; part < 8; ++part) {
            const std::uint64_t bytes = load8(p + 8 * part);
            const std::uint64_t fromZero = bytes ^ (kOnes * '0');  // the digits become 0..9
            const std::uint64_t digits = ~atLeast(fromZero, 10) & ~fromZero & kHigh;
            const std::uint64_t fromSpace = bytes ^ (kOnes * ' ');  // a blank becomes 0
            const std::uint64_t space = ~atLeast(fromSpace, 1) & ~fromSpace & kHigh;
            const std::uint64_t controls = atLeast(bytes, '\t') & ~atLeast(bytes, '\r' + 1) & ~bytes;
            const std::uint64_t fromMinus = bytes ^ (kOnes * '-');  // a minus becomes 0
            const std::uint64_t minus = ~atLeast(fromMinus, 1) & ~fromMinus & kHigh;
            masks.digits |= highBits(digits) << (8 * part);
            masks.blanks |= highBits(space | controls) << (8 * part);
            masks.minus |= highBits(minus) << (8 * part);
        }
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
