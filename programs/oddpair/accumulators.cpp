/*
 * Builds 64 XOR accumulators, either directly from each value or from a shared byte table, which
 * gathering leaves filled until it is cleared.
 */
#include "accumulators.hpp"

#include <cstring>

namespace accumulators {
namespace detail {
unsigned long long byteXor[8][256];
}  // namespace detail

using detail::byteXor;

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

void gatherInto(long long k[64])
{
    for (int j = 0; j < 64; ++j) {
        const unsigned bit = 1u << (j % 8);
        unsigned long long sum = 0;
        for (unsigned b = 0; b < 256; ++b) {
            if ((b & bit) != 0) {
                // For j = 10 this takes the entries of byte 1 whose index has bit 2 set.
                sum ^= byteXor[j / 8][b];
            }
        }
        k[j] = static_cast<long long>(sum);
    }
}

void clear()
{
    std::memset(byteXor, 0, sizeof byteXor);
}

}  // namespace accumulators
