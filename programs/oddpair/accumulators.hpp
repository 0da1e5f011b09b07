// oddpair's accumulators k[j], j = 0..63: the XOR of every value read that
// has bit j set in its 64-bit two's-complement pattern, negative values
// and the sign bit included.
#pragma once

#include <cstddef>

namespace accumulators {

// One value, one step for each mask: for j = 0 to 63, stop at the first
// mask above the value's pattern (both taken unsigned, so that a negative
// value is scanned over all 64 positions); otherwise, where the value has
// the mask's bit, k[j] ^= a. A value of 0 enters no accumulator.
void addByBits(long long k[64], const unsigned long long mask[64], long long a);

// The same accumulators, for many values at a time: addAll for each run
// of values, then gatherInto once. Two ways, chosen at run time:
//
// By bytes (any machine). A value's bit j is bit j % 8 of its byte j / 8,
// so the XOR of the values with bit j set is the XOR, over every byte
// value b with that bit set, of the values whose byte j / 8 is b: at most
// eight table steps a value instead of one for each set bit.
//
// By bit matrices (x86-64 with AVX-512 and GFNI). Bit c of k[j] is the
// parity of the count of values that have both bit j and bit c set: the
// 64 by 64 bit matrix K = the XOR over the values v of v v^T. Eight values
// at a time, their bytes and bits transposed, each 8 by 8 block of K is
// one GF(2) matrix product (GF2P8AFFINEQB), eight of them an instruction;
// K is symmetric, so that 36 of its 64 blocks are enough.
enum class Way { Bytes, BitMatrices };

const char* wayName(Way way);
bool wayAvailable(Way way);
// Adds by `way` from now on where the machine has it, by bytes where it
// has not; until the first call, by the way of the path chosen
// (fast_paths.hpp).
void addBy(Way way);

// Adds a run of values; their XOR, taken in the same pass.
long long addAll(const long long* values, std::size_t count);
void gatherInto(long long k[64]);
// All accumulators back to zero.
void clear();

namespace detail {
unsigned long long addAllByBitMatrices(const long long* values, std::size_t count);
// The bit-matrix way's blocks of K, added into k.
void gatherBitMatricesInto(unsigned long long k[64]);
void clearBitMatrices();
extern const bool kBuiltForBitMatrices;
}  // namespace detail

}  // namespace accumulators
