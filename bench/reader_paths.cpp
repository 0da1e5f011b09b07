// oddpair's reader alone on each of its paths this machine has: the time
// to read every number of a file (from the page cache) in runs, as
// oddpair reads them, the median of several runs and the spread; first,
// the paths oddpair takes here.
//   reader_paths FILE [RUNS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "accumulators.hpp"
#include "fast_paths.hpp"
#include "number_reader.hpp"

namespace {

// The descriptor readFile reads from. It is kept at file scope because the reader is handed a
// plain function that takes only a buffer and a size; main sets it anew before each startReading.
int input = -1;

std::ptrdiff_t readFile(char* buffer, std::size_t size)
{
    return ::read(input, buffer, size);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        static_cast<void>(std::fprintf(stderr, "usage: reader_paths FILE [RUNS]\n"));
        return 2;
    }
    int runs = 5;
    if (argc > 2) {
        const std::string_view text = argv[2];
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), runs);
        // All three tests are needed: "7x" parses as 7 but stops at the x, a number too big for
        // int sets ec, and 0 would leave no times to take a median from.
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || runs < 1) {
            static_cast<void>(std::fprintf(stderr, "reader_paths: RUNS is a whole number from 1, not '%s'\n", argv[2]));
            return 2;
        }
    }
    const fastpaths::FastPath& fastest = fastpaths::fastest();
    std::printf("oddpair takes here the path %.*s: the reader's %s path, the accumulators by %s\n",
                static_cast<int>(fastest.name.size()), fastest.name.data(), numbers::pathName(fastest.reader),
                accumulators::wayName(fastest.way));
    for (const numbers::Path path :
         {numbers::Path::Portable, numbers::Path::Sse2, numbers::Path::Avx2, numbers::Path::Avx512}) {
        if (!numbers::pathAvailable(path)) {
            std::printf("%-8s not on this machine\n", numbers::pathName(path));
            continue;
        }
        std::vector<double> seconds;
        long long sum = 0;
        long long count = 0;
        for (int run = 0; run < runs; ++run) {
            // Opened afresh for each run, so that reading starts at offset 0 again, and before the
            // clock starts, so that the opening is not timed.
            input = ::open(argv[1], O_RDONLY);
            const auto start = std::chrono::steady_clock::now();
            numbers::startReading(readFile, path);
            // Reset for each run: the count and XOR printed are those of the last run alone, not
            // totals over all runs.
            sum = 0;
            count = 0;
            // In runs, as oddpair reads.
            const long long* values = nullptr;
            while (const std::size_t got = numbers::readSome(values, 1u << 20, 9223372036854775807ull)) {
                for (std::size_t i = 0; i < got; ++i) {
                    // XOR touches each value at little cost and cannot overflow; as the result is
                    // printed, the compiler cannot drop the loop. Paths that read the same numbers
                    // print the same XOR.
                    sum ^= values[i];
                }
                count += static_cast<long long>(got);
            }
            seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ::close(input);
        }
        std::sort(seconds.begin(), seconds.end());
        // After the sort the middle element is the median: of 5 runs index 2, the third fastest;
        // of 4 also index 2, the slower of the middle two.
        std::printf("%-8s %7.3f s (%.3f to %.3f) for %lld numbers (their XOR %lld)\n", numbers::pathName(path),
                    seconds[seconds.size() / 2], seconds.front(), seconds.back(), count, sum);
    }
    return 0;
}
