// The reader's portable path: plain C++ on any machine, eight digits at a
// time in a 64-bit word (SWAR).
#include "number_scan.hpp"

namespace numbers::scan {
namespace {

struct Portable {
    static Masks masksAt(const char* p)
    {
        Masks masks = {0, 0};
        for (unsigned i = 0; i < 64; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            masks.digits |= static_cast<std::uint64_t>(unsigned{c} - '0' < 10u) << i;
            masks.blanks |= static_cast<std::uint64_t>(c == ' ' || unsigned{c} - '\t' < 5u) << i;
        }
        return masks;
    }

    // Eight characters, the first in the lowest byte whatever the
    // machine's byte order (a single load where it is little-endian).
    static std::uint64_t load8(const char* p)
    {
        std::uint64_t bytes = 0;
        for (int i = 0; i < 8; ++i) {
            bytes |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        }
        return bytes;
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

const Primitives kPortablePrimitives = {Portable::masksAt, Portable::valueOfDigits};

}  // namespace numbers::scan
