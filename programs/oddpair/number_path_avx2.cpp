// The reader's AVX2 path: 32 bytes a comparison, taken only where the
// processor says it has AVX2. Only the functions of this path are compiled
// for AVX2 (a target attribute), never the file: the inline functions it
// shares with the other paths (readNumber, std::min ...) would otherwise
// be emitted here in AVX2 as well, and the linker may keep that copy for
// every path, so that a machine without AVX2 would stop at an illegal
// instruction. The path's entry inlines all it calls (flatten), so that
// the reading loop runs in AVX2 as one function.
#include "instruction_sets.hpp"
#include "number_scan.hpp"

#if defined(BITLAB_AVX2_PATH)
#include <immintrin.h>

#include "number_x86.hpp"

#define BITLAB_AVX2 [[gnu::target(BITLAB_SETS_AVX2)]]

namespace numbers::scan {
namespace {

// Bytes from `low` to low + count - 1, as one signed comparison.
BITLAB_AVX2 std::uint64_t inRange(__m256i bytes, char low, int count)
{
    const __m256i shifted = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low + 128)));
    const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + count)), shifted);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(below));
}

struct Avx2 {
    BITLAB_AVX2 static Masks masksAt(const char* p)
    {
        Masks masks = {0, 0, 0};
        for (std::size_t half = 0; half < 2; ++half) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half));
            const auto space =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' '))));
            const auto minus =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-'))));
            masks.digits |= inRange(bytes, '0', 10) << (32 * half);
            masks.blanks |= (space | inRange(bytes, '\t', 5)) << (32 * half);
            masks.minus |= std::uint64_t{minus} << (32 * half);
        }
        return masks;
    }
    // The value of 1 to 19 digits at p, from the 32 bytes that end with
    // them (the block has room before its first byte for that load): the
    // bytes before p cleared, then pairs, fours and eights side by side,
    // the eights of bytes 8..15, 16..23 and 24..31 joined at the end.
    BITLAB_AVX2 static std::uint64_t valueOfDigits(const char* p, int count)
    {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + count - 32));
        const __m256i lane = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                              21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        const __m256i ours = _mm256_cmpgt_epi8(lane, _mm256_set1_epi8(static_cast<char>(31 - count)));
        const __m256i digits = _mm256_and_si256(_mm256_sub_epi8(bytes, _mm256_set1_epi8('0')), ours);
        const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));  // 10 and 1
        const __m256i fours = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));  // 100 and 1
        const __m256i eights = _mm256_madd_epi16(_mm256_packus_epi32(fours, fours), _mm256_set1_epi32(0x00012710));
        // Within each 128-bit half: lane 0 the first eight bytes, lane 1 the next.
        const auto high = static_cast<std::uint32_t>(_mm256_extract_epi32(eights, 1));
        const auto middle = static_cast<std::uint32_t>(_mm256_extract_epi32(eights, 4));
        const auto low = static_cast<std::uint32_t>(_mm256_extract_epi32(eights, 5));
        return (std::uint64_t{high} * 100000000u + middle) * 100000000u + low;
    }
};

}  // namespace

[[gnu::target(BITLAB_SETS_AVX2), gnu::flatten]] bool readByAvx2(long long& value, unsigned long long limit)
{
    return readNumberBy<Avx2>(value, limit);
}

[[gnu::target(BITLAB_SETS_AVX2), gnu::flatten]] bool fillByAvx2()
{
    return fillAheadBy<Avx2>();
}

const Primitives kAvx2Primitives = {Avx2::masksAt, Avx2::valueOfDigits};
const bool kBuiltForAvx2 = true;

}  // namespace numbers::scan
#else
// Not built for AVX2: the path is never taken (pathAvailable says so).
namespace numbers::scan {
bool readByAvx2(long long& value, unsigned long long limit)
{
    return readPortably(value, limit);
}

bool fillByAvx2()
{
    return fillPortably();
}

const Primitives kAvx2Primitives = {nullptr, nullptr};  // never asked for: the path is not there
const bool kBuiltForAvx2 = false;
}  // namespace numbers::scan
#endif
