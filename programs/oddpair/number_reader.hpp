// oddpair's reader: standard input as the sequence of numbers that the
// stream's extraction of a 64-bit integer reads from it (white space
// skipped, an optional sign, decimal digits), without a stream in between,
// fast enough to keep up with the disk.
//
// A number is complete once the byte after its last digit has arrived, or
// the input has ended: a read never waits for more than that, so a value
// typed by hand is taken as soon as its line ends. Input is read in blocks
// of one buffer of fixed size, so memory use does not depend on the count.
//
// The blocks are scanned 64 bytes at a time through bit masks of their
// digits and blanks, by one of several paths: a portable one, always
// there, and SSE2, AVX2 and AVX-512 where the machine has them (chosen at
// run time; the tests take every path the machine has). The AVX-512 path
// converts a window's numbers side by side.
#pragma once

#include <cstddef>
#include <cstdint>

namespace numbers {

enum class Path { Portable, Sse2, Avx2, Avx512 };

const char* pathName(Path path);
// Whether this build has the path and the processor what it needs.
bool pathAvailable(Path path);

// Where the bytes come from: what the source has now, at most `size`
// bytes, waiting only for the first; 0 at the end, -1 on an error.
using Source = std::ptrdiff_t (*)(char* buffer, std::size_t size);

// Reads from `source` by `path` from now on, from the start: standard
// input (console::readStandardInput) by the path fast_paths.hpp chooses
// unless told.
void startReading(Source source, Path path);

namespace detail {
// Numbers that the scan has converted ahead, in order, each one a signed
// 64-bit value (the scan leaves any other to the careful read); the reads
// take them here, inline, and call the scan when none is left.
struct Ahead {
    // A scan queues a run of kRun numbers and then one window's more (64
    // at most), and stores eight at a time, some beyond the last it counts.
    static constexpr int kRun = 1024;
    static constexpr int kCapacity = kRun + 64 + 16;
    long long values[kCapacity];
    int head = 0;
    int count = 0;
};
extern Ahead ahead;
bool readByScan(long long& value, unsigned long long limit);
}  // namespace detail

// After a read that failed: whether what it met followed the previous
// number with no blank between, so that the fault is that number's: in
// "1.5" the read of 1 succeeds, and the next fails at ".5".
bool failedReadJoinsPrevious();

// The next number, at most `limit` in magnitude (one more when negative).
// False, with `value` untouched, when there is none: a character that
// cannot begin a number, a sign alone, too many digits, or the end of the
// input. The digits of a refused number are consumed, as the stream
// consumes them.
inline bool readNumber(long long& value, unsigned long long limit)
{
    detail::Ahead& ahead = detail::ahead;
    if (ahead.head == ahead.count) {
        return detail::readByScan(value, limit);
    }
    const long long next = ahead.values[ahead.head++];
    const auto bits = static_cast<std::uint64_t>(next);
    const std::uint64_t negative = bits >> 63;
    const std::uint64_t magnitude = (bits ^ (0 - negative)) + negative;  // -next when negative
    if (magnitude > limit + negative) {
        return false;
    }
    value = next;
    return true;
}

// The numbers at hand, read as readNumber would read them one at a time:
// at most `wanted`, at least one unless the next read fails, and then 0
// (the read failed as readNumber fails, and failedReadJoinsPrevious says
// of it what it says after readNumber). `values` points to them until the
// next read: a list's numbers are handled where the scan left them.
std::size_t readSome(const long long*& values, std::size_t wanted, unsigned long long limit);

}  // namespace numbers
