// oddpair: reads a count and that many signed 64-bit values, in which all
// but two values occur an even number of times, and prints those two,
// smaller first, found in one pass with XOR accumulators. Nothing is
// stored: each value is handled as it is read (number_reader.hpp reads
// them, as fast as the input comes, and hands them over a run at a time),
// so memory use does not depend on the count.
//
// The accumulators cover all 64 bits of each value's two's-complement
// pattern, the sign bit included, so that negative values are found as
// surely as positive ones: the two odd-occurring values differ in the
// lowest set bit of the total m, and k at that bit is the one that has it.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "accumulators.hpp"
#include "console_host.hpp"
#include "messages.hpp"
#include "number_reader.hpp"

std::int32_t n = 0;  // the design's long: 32 bits
long long m = 0;
long long k[64];

namespace {

constexpr unsigned long long kLargestCount = 2147483647ull;
constexpr unsigned long long kLargestValue = 9223372036854775807ull;
std::string noCount()
{
    return console::message("The count is missing or is not a number from -2147483648 to 2147483647.");
}

// The end of a run whose input is not what it must be.
int endWith(const std::string& why)
{
    std::cout << why << std::endl;
    console::system("pause");
    return 0;
}

}  // namespace

int main()
{
    unsigned long long mask[64];
    long long a = 0;
    long long b = 0;
    std::int32_t i = 0;

    for (i = 0; i < 64; ++i) {
        mask[i] = 1ull << i;
    }

    long long count = 0;
    if (!numbers::readNumber(count, kLargestCount)) {
        return endWith(noCount());
    }
    n = static_cast<std::int32_t>(count);
    if (n < 0) {
        std::cout << console::message("The count of values is %s: a count is 0 or more.", {std::to_string(n)})
                  << std::endl;
        console::system("pause");
        return 0;
    }

    // The values a run at a time, as the reader has them at hand (about a
    // thousand at most, where it left them): m and the accumulators take
    // each run at once, so that nothing waits on one value's update before
    // the next, and nothing is stored but the run. m in a local meanwhile.
    long long total = 0;
    for (i = 0; i < n;) {
        const long long* values = nullptr;
        const std::size_t got = numbers::readSome(values, static_cast<std::size_t>(n - i), kLargestValue);
        if (got == 0) {
            // "2 1.5 2": the read after 1 fails at ".5", the fault of value 1.
            if (numbers::failedReadJoinsPrevious() && i == 0) {
                return endWith(noCount());
            }
            const std::int32_t bad = numbers::failedReadJoinsPrevious() ? i : i + 1;
            std::cout << console::message("Value %1$s of %2$s is missing or is not a 64-bit whole number.",
                                          {std::to_string(bad), std::to_string(n)})
                      << std::endl;
            console::system("pause");
            return 0;
        }
        // m ^= a for each value a, and k[j] ^= a for each mask[j] in a, as
        // accumulators::addByBits does, by the fastest way the machine has
        // (accumulators.hpp), in one pass over the run.
        total ^= accumulators::addAll(values, got);
        i += static_cast<std::int32_t>(got);
    }
    m = total;
    accumulators::gatherInto(k);

    if (m == 0) {
        // All that is known: two different values never XOR to 0, but
        // pairs do, and so may three or more odd ones (1 2 3).
        return endWith(console::message("The XOR of all the values is 0, so no two different values can be named."));
    }
    for (i = 0; i < 64; ++i) {
        if ((mask[i] & static_cast<unsigned long long>(m)) != 0) {
            break;
        }
    }
    a = k[i];  // m != 0: its lowest set bit is among bits 0 to 63
    b = a ^ m;
    if (a > b) {
        a = m ^ a;  // now b
        b = m ^ a;  // now the old a
    }

    std::cout << a << " " << b;
    console::system("pause");
    return 0;
}
