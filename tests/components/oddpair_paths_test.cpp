// oddpair's reader and accumulators together, on every pair of a reader
// path and an accumulator way that this machine has, against the simplest
// reference: a map of each value's count. Lists of each kind a class
// meets (values of at most three digits, of 62 bits, of 64 bits with both
// signs), shuffled pairs with two values that occur an odd number of
// times, blanks of every kind, read in reads of random sizes so that the
// block's ends and the scan's windows fall everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "accumulators.hpp"
#include "number_reader.hpp"

namespace {

using accumulators::Way;
using numbers::Path;

std::string text;
std::size_t position = 0;
std::mt19937_64 readSizes(1);

// What is left of the text, in reads of 1 to 70,000 bytes.
std::ptrdiff_t readText(char* buffer, std::size_t size)
{
    const std::size_t count = std::min({size, text.size() - position, 1 + readSizes() % 70000});
    std::memcpy(buffer, text.data() + position, count);
    position += count;
    return static_cast<std::ptrdiff_t>(count);
}

enum class Kind { Short, Long, Signed };

long long draw(Kind kind, std::mt19937_64& random)
{
    switch (kind) {
    case Kind::Short:
        return static_cast<long long>(random() % 1000);
    case Kind::Long:
        return static_cast<long long>(random() >> 2);
    default:
        return static_cast<long long>(random());  // every pattern: both signs
    }
}

class EveryPathAndWay : public testing::TestWithParam<std::tuple<Path, Way>> {};

TEST_P(EveryPathAndWay, ListsOfEveryKindAgreeWithAMapOfCounts)
{
    const auto [path, way] = GetParam();
    std::mt19937_64 random(7);
    const char* const blanks[] = {" ", "\n", "\t", "  ", "\r\n"};
    for (const Kind kind : {Kind::Short, Kind::Long, Kind::Signed}) {
        for (int round = 0; round < 4; ++round) {
            std::vector<long long> values;
            for (int i = 0; i < 20000; ++i) {
                const long long value = draw(kind, random);
                values.push_back(value);
                values.push_back(value);
            }
            const long long thrice = draw(kind, random);
            values.insert(values.end(), {thrice, thrice, thrice, draw(kind, random)});
            std::shuffle(values.begin(), values.end(), random);
            text.clear();
            for (const long long value : values) {
                text += std::to_string(value) + blanks[random() % 5];
            }
            position = 0;

            std::map<long long, int> counts;
            for (const long long value : values) {
                ++counts[value];
            }
            long long expected[64] = {};
            unsigned long long expectedTotal = 0;
            for (const auto& [value, count] : counts) {
                if (count % 2 == 1) {
                    expectedTotal ^= static_cast<unsigned long long>(value);
                    for (int j = 0; j < 64; ++j) {
                        if (((static_cast<unsigned long long>(value) >> j) & 1) != 0) {
                            expected[j] ^= value;
                        }
                    }
                }
            }

            numbers::startReading(readText, path);
            accumulators::addBy(way);
            accumulators::clear();
            unsigned long long total = 0;
            std::size_t read = 0;
            const long long* some = nullptr;
            while (const std::size_t got = numbers::readSome(some, values.size() - read + 1, 9223372036854775807ull)) {
                total ^= static_cast<unsigned long long>(accumulators::addAll(some, got));
                read += got;
            }
            long long k[64] = {};
            accumulators::gatherInto(k);
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << ", round " << round);
            ASSERT_EQ(read, values.size());
            EXPECT_EQ(total, expectedTotal);
            for (int j = 0; j < 64; ++j) {
                ASSERT_EQ(k[j], expected[j]) << "k[" << j << "]";
            }
        }
    }
}

std::vector<std::tuple<Path, Way>> pairsHere()
{
    std::vector<std::tuple<Path, Way>> pairs;
    for (const Path path : {Path::Portable, Path::Sse2, Path::Avx2, Path::Avx512}) {
        for (const Way way : {Way::Bytes, Way::BitMatrices}) {
            if (numbers::pathAvailable(path) && accumulators::wayAvailable(way)) {
                pairs.emplace_back(path, way);
            }
        }
    }
    return pairs;
}

INSTANTIATE_TEST_SUITE_P(Pairs, EveryPathAndWay, testing::ValuesIn(pairsHere()),
                         [](const testing::TestParamInfo<std::tuple<Path, Way>>& pair) {
                             std::string name = numbers::pathName(std::get<0>(pair.param));
                             std::erase(name, '-');
                             return name + (std::get<1>(pair.param) == Way::Bytes ? "_Bytes" : "_BitMatrices");
                         });

}  // namespace
