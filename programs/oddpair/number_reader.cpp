// The reader's block and its refills, and the choice of path.
#include "number_reader.hpp"

#include <algorithm>
#include <cstring>

#include "console_host.hpp"
#include "fast_paths.hpp"
#include "number_scan.hpp"

namespace numbers {
namespace detail {
// Shared by the inline readNumber and the scan: while head equals count the queue is empty, and
// the next read goes to readByScan.
Ahead ahead;
}  // namespace detail

namespace scan {

Block block;

// Of a number's leading zeros one is kept, and of a number far too long
// only enough digits to know it is too long. What is kept goes right
// before Block::kHead, where the read lands.
void refill(std::size_t keep)
{
    char sign = 0;
    if (keep < block.end && (block.data[keep] == '-' || block.data[keep] == '+')) {
        sign = block.data[keep++];
    }
    while (keep + 1 < block.end && block.data[keep] == '0') {
        ++keep;
    }
    const std::size_t left = std::min(block.end - keep, Block::kLongestKept);
    const std::size_t from = Block::kHead - left - (sign != 0 ? 1 : 0);
    std::memmove(block.data + Block::kHead - left, block.data + keep, left);
    if (sign != 0) {
        block.data[from] = sign;
    }
    std::size_t size = Block::kHead;
    const std::ptrdiff_t got = block.source(block.data + size, Block::kSize - size);
    if (got <= 0) {
        block.inputEnded = true;
    } else {
        size += static_cast<std::size_t>(got);
    }
    std::memset(block.data + size, 0, Block::kPadding);
    block.at = from;
    block.end = size;
}

}  // namespace scan

namespace {

struct Reader {
    bool (*read)(long long&, unsigned long long);
    bool (*fill)();
};

Reader readerOf(Path path)
{
    switch (path) {
    case Path::Sse2:
        return {scan::readBySse2, scan::fillBySse2};
    case Path::Avx2:
        return {scan::readByAvx2, scan::fillByAvx2};
    case Path::Avx512:
        return {scan::readByAvx512, scan::fillByAvx512};
    default:
        return {scan::readPortably, scan::fillPortably};
    }
}

// Until startReading: standard input, by the path chosen (the fastest
// unless BITLAB_ODDPAIR_PATH names another).
bool readFirst(long long& value, unsigned long long limit);
bool fillFirst();
Reader reader = {readFirst, fillFirst};

bool readFirst(long long& value, unsigned long long limit)
{
    startReading(console::readStandardInput, fastpaths::chosen().reader);
    return reader.read(value, limit);
}

bool fillFirst()
{
    startReading(console::readStandardInput, fastpaths::chosen().reader);
    return reader.fill();
}

}  // namespace

const char* pathName(Path path)
{
    switch (path) {
    case Path::Sse2:
        return "SSE2";
    case Path::Avx2:
        return "AVX2";
    case Path::Avx512:
        return "AVX-512";
    default:
        return "portable";
    }
}

bool pathAvailable(Path path)
{
    return fastpaths::built(path) && fastpaths::lackedInstructionSets(fastpaths::instructionSetsOf(path)).empty();
}

void startReading(Source source, Path path)
{
    scan::block.source = source;
    scan::block.at = 0;
    scan::block.end = 0;
    scan::block.inputEnded = false;
    scan::block.failedJoined = false;
    scan::block.numbersLong = false;
    detail::ahead.head = 0;
    detail::ahead.count = 0;
    std::memset(scan::block.data, 0, scan::Block::kPadding);
    reader = readerOf(pathAvailable(path) ? path : Path::Portable);
}

bool failedReadJoinsPrevious()
{
    return scan::block.failedJoined;
}

bool detail::readByScan(long long& value, unsigned long long limit)
{
    return reader.read(value, limit);
}

std::size_t readSome(const long long*& values, std::size_t wanted, unsigned long long limit)
{
    detail::Ahead& ahead = detail::ahead;
    if (ahead.head == ahead.count && !reader.fill()) {
        // One number the careful way: a sign, a block's end, a fault.
        static long long one = 0;
        values = &one;
        return reader.read(one, limit) ? 1 : 0;
    }
    std::size_t count = std::min(wanted, static_cast<std::size_t>(ahead.count - ahead.head));
    const long long* first = ahead.values + ahead.head;
    if (limit < scan::kLargestMagnitude) {
        // The queue holds any 64-bit value: a smaller limit stops at the first above it.
        const auto largest = static_cast<long long>(limit);
        for (std::size_t i = 0; i < count; ++i) {
            if (first[i] > largest || first[i] < -largest - 1) {
                count = i;
                break;
            }
        }
        if (count == 0) {
            long long refused = 0;
            return readNumber(refused, limit) ? 1 : 0;  // fails, consuming it
        }
    }
    values = first;
    ahead.head += static_cast<int>(count);
    return count;
}

}  // namespace numbers
