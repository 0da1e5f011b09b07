// The reader's block and its refills, and the choice of path.
#include "number_reader.hpp"

#include <cstring>

#include "console_host.hpp"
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
// only enough digits to know it is too long.
void refill(std::size_t keep)
{
    std::size_t size = 0;
    // The sign goes to the front first, so that the zeros behind it can be dropped: "-0007" is
    // kept as "-7".
    if (keep < block.end && (block.data[keep] == '-' || block.data[keep] == '+')) {
        block.data[size++] = block.data[keep++];
    }
    // Stops at the last byte held, so "000" leaves "0", still a digit.
    while (keep + 1 < block.end && block.data[keep] == '0') {
        ++keep;
    }
    // 24 digits are more than the 19 a read accepts, so a cut number is still refused.
    const std::size_t left = std::min(block.end - keep, Block::kLongestKept);
    std::memmove(block.data + size, block.data + keep, left);
    size += left;
    const std::ptrdiff_t got = block.source(block.data + size, Block::kSize - size);
    // An error (-1) ends the input just as 0 does.
    if (got <= 0) {
        block.inputEnded = true;
    } else {
        size += static_cast<std::size_t>(got);
    }
    // Stops a run of digits or blanks at the end, whatever older bytes lay there.
    std::memset(block.data + size, 0, Block::kPadding);
    block.at = 0;
    block.end = size;
}

}  // namespace scan

namespace {

using Reader = bool (*)(long long&, unsigned long long);

Reader readerOf(Path path)
{
    switch (path) {
    case Path::Sse2:
        return scan::readBySse2;
    case Path::Avx2:
        return scan::readByAvx2;
    default:
        return scan::readPortably;
    }
}

// Until startReading: standard input, by the fastest path.
bool readFirst(long long& value, unsigned long long limit);
Reader reader = readFirst;

bool readFirst(long long& value, unsigned long long limit)
{
    // Replaces `reader`, so the call below goes to the chosen path, not back here.
    startReading(console::readStandardInput, fastestPath());
    return reader(value, limit);
}

}  // namespace

const char* pathName(Path path)
{
    switch (path) {
    case Path::Sse2:
        return "SSE2";
    case Path::Avx2:
        return "AVX2";
    default:
        return "portable";
    }
}

bool pathAvailable(Path path)
{
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(__EMSCRIPTEN__)
    if (path == Path::Sse2) {
        return true;
    }
#if defined(__GNUC__)
    if (path == Path::Avx2) {
        // Both the build and the processor must have AVX2.
        return scan::kBuiltForAvx2 && static_cast<bool>(__builtin_cpu_supports("avx2"));
    }
#endif
#endif
    return path == Path::Portable;
}

Path fastestPath()
{
    for (const Path path : {Path::Avx2, Path::Sse2}) {
        if (pathAvailable(path)) {
            return path;
        }
    }
    return Path::Portable;
}

void startReading(Source source, Path path)
{
    scan::block.source = source;
    scan::block.at = 0;
    scan::block.end = 0;
    scan::block.inputEnded = false;
    scan::block.failedJoined = false;
    // Numbers queued from an earlier source are dropped.
    detail::ahead.head = 0;
    detail::ahead.count = 0;
    // With end at 0, the first scan stops at once on these zeros and calls refill.
    std::memset(scan::block.data, 0, scan::Block::kPadding);
    reader = readerOf(pathAvailable(path) ? path : Path::Portable);
}

bool failedReadJoinsPrevious()
{
    return scan::block.failedJoined;
}

bool detail::readByScan(long long& value, unsigned long long limit)
{
    return reader(value, limit);
}

}  // namespace numbers
