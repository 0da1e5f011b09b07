// oddpair's accumulators by bytes give the same k as the design's loop
// over the masks, one step for each bit.
#include <gtest/gtest.h>

#include <random>

#include "accumulators.hpp"

namespace {

TEST(Accumulators, ByBytesAsByBits)
{
    long long mask[63];
    for (int j = 0; j < 63; ++j) {
        mask[j] = static_cast<long long>(1ull << j);
    }
    std::mt19937_64 random(5);
    for (int round = 0; round < 50; ++round) {
        long long byBits[63] = {};
        long long byBytes[63] = {};
        accumulators::clear();
        for (int i = 0; i < 1000; ++i) {
            // Every size of value, negatives and 0 among them.
            long long a = static_cast<long long>(random() >> (random() % 64));
            if (random() % 7 == 0) {
                a = -a;
            }
            if (random() % 50 == 0) {
                a = 0;
            }
            accumulators::addByBits(byBits, mask, a);
            accumulators::addByBytes(a);
        }
        accumulators::gatherInto(byBytes);
        for (int j = 0; j < 63; ++j) {
            ASSERT_EQ(byBytes[j], byBits[j]) << "k[" << j << "] in round " << round;
        }
    }
}

}  // namespace
