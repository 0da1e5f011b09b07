// oddpair's accumulators, by every way this machine has, give the same k
// as the design's loop over the masks, one step for each bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "accumulators.hpp"

namespace {

using accumulators::Way;

std::vector<Way> waysHere()
{
    std::vector<Way> ways;
    for (const Way way : {Way::Bytes, Way::BitMatrices}) {
        if (accumulators::wayAvailable(way)) {
            ways.push_back(way);
        }
    }
    return ways;
}

class EveryWay : public testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        accumulators::addBy(GetParam());
        accumulators::clear();
    }
    void TearDown() override { accumulators::clear(); }
};

// The values of a list of one kind: `shift` drops high bits, so that every
// size of value comes up; negatives, 0 and the sign bit alone among them.
long long valueOfAnySize(std::mt19937_64& random)
{
    auto a = static_cast<long long>(random() >> (random() % 64));
    if (random() % 7 == 0) {
        a = -a;
    }
    if (random() % 50 == 0) {
        a = 0;
    }
    if (random() % 97 == 0) {
        a = static_cast<long long>(1ull << 63);
    }
    return a;
}

void expectSameAsByBits(const std::vector<long long>& values, const std::vector<std::size_t>& runs)
{
    unsigned long long mask[64];
    for (int j = 0; j < 64; ++j) {
        mask[j] = 1ull << j;
    }
    long long byBits[64] = {};
    unsigned long long total = 0;
    for (const long long a : values) {
        accumulators::addByBits(byBits, mask, a);
        total ^= static_cast<unsigned long long>(a);
    }
    std::size_t at = 0;
    unsigned long long runsTotal = 0;
    for (const std::size_t run : runs) {
        runsTotal ^= static_cast<unsigned long long>(accumulators::addAll(values.data() + at, run));
        at += run;
    }
    ASSERT_EQ(at, values.size());
    ASSERT_EQ(runsTotal, total) << "the XOR of the values";
    long long k[64] = {};
    accumulators::gatherInto(k);
    for (int j = 0; j < 64; ++j) {
        ASSERT_EQ(k[j], byBits[j]) << "k[" << j << "]";
    }
}

// Runs of every length from 0 to 40, so that each length modulo eight (the
// bit matrices' group) ends a run, for lists of every kind: short values,
// values of 32 bits, any size, both signs.
TEST_P(EveryWay, RandomListsOfEveryKindInRunsOfEveryLength)
{
    std::mt19937_64 random(5);
    const std::vector<std::uint64_t> bounds = {1000, 1ull << 16, 1ull << 32, 0};
    for (const std::uint64_t bound : bounds) {
        for (int round = 0; round < 20; ++round) {
            accumulators::clear();
            std::vector<long long> values;
            std::vector<std::size_t> runs;
            for (std::size_t run = 0; run <= 40; ++run) {
                for (std::size_t i = 0; i < run; ++i) {
                    values.push_back(bound == 0 ? valueOfAnySize(random) : static_cast<long long>(random() % bound));
                }
                runs.push_back(run);
            }
            SCOPED_TRACE(testing::Message() << "bound " << bound << ", round " << round);
            expectSameAsByBits(values, runs);
        }
    }
}

// Marks with a larger or a negative value among them, at every place of a
// run: runs of one kind, then another, and back.
TEST_P(EveryWay, RunsThatChangeKind)
{
    std::mt19937_64 random(13);
    for (std::size_t place = 0; place < 40; ++place) {
        for (const long long other : {65536LL, -1LL, static_cast<long long>(random())}) {
            accumulators::clear();
            std::vector<long long> values;
            for (int run = 0; run < 5; ++run) {
                for (std::size_t i = 0; i < 40; ++i) {
                    values.push_back(run == 3 ? valueOfAnySize(random) : static_cast<long long>(random() % 1000));
                }
            }
            values[40 + place] = other;
            SCOPED_TRACE(testing::Message() << "value " << other << " at place " << place);
            expectSameAsByBits(values, {40, 40, 40, 40, 40});
        }
    }
}

// Two lists that differ in one bit of one value give k that differ exactly
// where that bit enters: every bit of every position in a group of eight.
TEST_P(EveryWay, ValuesThatDifferInOneBit)
{
    std::mt19937_64 random(9);
    for (int bit = 0; bit < 64; ++bit) {
        for (std::size_t position = 0; position < 8; ++position) {
            accumulators::clear();
            std::vector<long long> values(8);
            for (auto& value : values) {
                value = static_cast<long long>(random());
            }
            values[position] =
                static_cast<long long>(static_cast<unsigned long long>(values[position]) ^ (1ull << bit));
            SCOPED_TRACE(testing::Message() << "bit " << bit << " of value " << position);
            expectSameAsByBits(values, {3, 5});
        }
    }
}

// Pairs cancel: a list of pairs, in any order, leaves every k and the
// XOR at 0.
TEST_P(EveryWay, PairsCancel)
{
    std::mt19937_64 random(11);
    std::vector<long long> values;
    for (int i = 0; i < 500; ++i) {
        const long long a = valueOfAnySize(random);
        values.push_back(a);
        values.push_back(a);
    }
    std::shuffle(values.begin(), values.end(), random);
    EXPECT_EQ(accumulators::addAll(values.data(), values.size()), 0);
    long long k[64] = {};
    accumulators::gatherInto(k);
    for (int j = 0; j < 64; ++j) {
        EXPECT_EQ(k[j], 0) << "k[" << j << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EveryWay, testing::ValuesIn(waysHere()), [](const testing::TestParamInfo<Way>& way) {
    return way.param == Way::Bytes ? "Bytes" : "BitMatrices";
});

}  // namespace
