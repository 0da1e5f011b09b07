// oddpair's accumulators k[j], j = 0..63: the XOR of every value read that
// has bit j set in its 64-bit two's-complement pattern, negative values
// and the sign bit included.
#pragma once

namespace accumulators {

// One value, one step for each mask: for j = 0 to 63, stop at the first
// mask above the value's pattern (both taken unsigned, so that a negative
// value is scanned over all 64 positions); otherwise, where the value has
// the mask's bit, k[j] ^= a. A value of 0 enters no accumulator.
void addByBits(long long k[64], const unsigned long long mask[64], long long a);

// The same accumulators, by bytes: addByBytes for each value, then
// gatherInto once. A value's bit j is bit j % 8 of its byte j / 8, so the
// XOR of the values with bit j set is the XOR, over every byte value b
// with that bit set, of the values whose byte j / 8 is b: at most eight
// steps a value instead of one for each set bit.
void gatherInto(long long k[64]);
// All accumulators back to zero.
void clear();

namespace detail {
// byteXor[p][b]: the XOR of the values whose byte p is b.
extern unsigned long long byteXor[8][256];
}  // namespace detail

// Inline: it is the work of every value read. Bytes 0 and 1 are always
// taken, so that a list of short values (marks, counts) branches on no
// length; above them, a value's bytes stop at its highest byte that is not
// 0: byteXor[p][0] enters no k (0 has no bit set), and updating it would
// only make the same entries wait on each other, value after value.
inline void addByBytes(long long a)
{
    const auto bits = static_cast<unsigned long long>(a);
    detail::byteXor[0][bits & 0xFFu] ^= bits;
    detail::byteXor[1][(bits >> 8) & 0xFFu] ^= bits;
    int p = 2;
    for (unsigned long long rest = bits >> 16; rest != 0; rest >>= 8) {
        detail::byteXor[p++][rest & 0xFFu] ^= bits;
    }
}

}  // namespace accumulators
