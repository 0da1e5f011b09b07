// oddpair's accumulators k[j], j = 0..62: the XOR of every non-negative
// value read that has bit j set.
#pragma once

namespace accumulators {

// One value, as the design adds it: for j = 0 to 62, stop at the first
// mask above the value; otherwise, where the value has the mask's bit,
// k[j] ^= a. A value of 0 or below enters no accumulator.
void addByBits(long long k[63], const long long mask[63], long long a);

// The same accumulators, by bytes: addByBytes for each value, then
// gatherInto once. A value's bit j is bit j % 8 of its byte j / 8, so the
// XOR of the values with bit j set is the XOR, over every byte value b
// with that bit set, of the values whose byte j / 8 is b: eight steps a
// value instead of one for each set bit.
void gatherInto(long long k[63]);
// All accumulators back to zero.
void clear();

namespace detail {
// byteXor[p][b]: the XOR of the positive values whose byte p is b.
extern unsigned long long byteXor[8][256];
}  // namespace detail

// Inline: it is the work of every value read.
inline void addByBytes(long long a)
{
    if (a <= 0) {
        return;  // the design's scan stops at once for these
    }
    const auto bits = static_cast<unsigned long long>(a);
    for (int p = 0; p < 8; ++p) {
        detail::byteXor[p][(bits >> (8 * p)) & 0xFFu] ^= bits;
    }
}

}  // namespace accumulators
