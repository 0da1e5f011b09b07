#include "accumulators.hpp"

#include <cstring>

#include "fast_paths.hpp"

namespace accumulators {
namespace {

// byteXor[p][b]: the XOR of the values whose byte p is b.
unsigned long long byteXor[8][256];

// By bytes, one value. Bytes 0 and 1 are always taken, so that a list of
// short values (marks, counts) branches on no length; above them, a
// value's bytes stop at its highest byte that is not 0: byteXor[p][0]
// enters no k (0 has no bit set), and updating it would only make the same
// entries wait on each other, value after value.
void addByBytes(long long a)
{
    const auto bits = static_cast<unsigned long long>(a);
    byteXor[0][bits & 0xFFu] ^= bits;
    byteXor[1][(bits >> 8) & 0xFFu] ^= bits;
    int p = 2;
    for (unsigned long long rest = bits >> 16; rest != 0; rest >>= 8) {
        byteXor[p++][rest & 0xFFu] ^= bits;
    }
}

unsigned long long addAllByBytes(const long long* values, std::size_t count)
{
    unsigned long long total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        total ^= static_cast<unsigned long long>(values[i]);
        addByBytes(values[i]);
    }
    return total;
}

using Adder = unsigned long long (*)(const long long*, std::size_t);
Adder adder = nullptr;  // until addBy: the fastest way, at the first addAll

Adder adderOf(Way way)
{
    return way == Way::BitMatrices && wayAvailable(way) ? detail::addAllByBitMatrices : addAllByBytes;
}

}  // namespace

void addByBits(long long k[64], const unsigned long long mask[64], long long a)
{
    const auto bits = static_cast<unsigned long long>(a);
    for (int j = 0; j < 64; ++j) {
        // Stopping here relies on ascending masks: for 5, mask 8 ends the scan.
        if (mask[j] > bits) {
            break;
        }
        if ((mask[j] & bits) != 0) {
            k[j] ^= a;
        }
    }
}

const char* wayName(Way way)
{
    return way == Way::BitMatrices ? "bit matrices (AVX-512, GFNI)" : "bytes";
}

bool wayAvailable(Way way)
{
    return fastpaths::built(way) && fastpaths::lackedInstructionSets(fastpaths::instructionSetsOf(way)).empty();
}

void addBy(Way way)
{
    adder = adderOf(way);
}

long long addAll(const long long* values, std::size_t count)
{
    if (adder == nullptr) {
        addBy(fastpaths::chosen().way);
    }
    return static_cast<long long>(adder(values, count));
}

void gatherInto(long long k[64])
{
    unsigned long long sums[64] = {};
    for (int j = 0; j < 64; ++j) {
        const unsigned bit = 1u << (j % 8);
        for (unsigned b = 0; b < 256; ++b) {
            if ((b & bit) != 0) {
                sums[j] ^= byteXor[j / 8][b];
            }
        }
    }
    detail::gatherBitMatricesInto(sums);
    for (int j = 0; j < 64; ++j) {
        k[j] = static_cast<long long>(sums[j]);
    }
}

void clear()
{
    std::memset(byteXor, 0, sizeof byteXor);
    detail::clearBitMatrices();
}

}  // namespace accumulators
