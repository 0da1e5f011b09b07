// oddpair's accumulators by bytes give the same k as the design's loop
// over the masks, one step for each bit.
#include <gtest/gtest.h>

#include <random>

#include "accumulators.hpp"

namespace {

TEST(Accumulators, ByBytesAsByBits)
{
    unsigned long long mask[64];
    for (int j = 0; j < 64; ++j) {
        mask[j] = 1ull << j;
    }
    std::mt19937_64 random(5);
    for (int round = 0; round < 50; ++round) {
        long long byBits[64] = {};
        long long byBytes[64] = {};
        accumulators::clear();
        for (int i = 0; i < 1000; ++i) {
            // Every size of value, negatives, 0 and the sign bit alone among them.
            long long a = static_cast<long long>(random() >> (random() % 64));
            if (random() % 7 == 0) {
                a = -a;
            }
            if (random() % 50 == 0) {
                a = 0;
            }
            if (random() % 97 == 0) {
                a = static_cast<long long>(1ull << 63);
            }
            accumulators::addByBits(byBits, mask, a);
            accumulators::addByBytes(a);
        }
        accumulators::gatherInto(byBytes);
        for (int j = 0; j < 64; ++j) {
            ASSERT_EQ(byBytes[j], byBits[j]) << "k[" << j << "] in round " << round;
        }
    }
}

}  // namespace
