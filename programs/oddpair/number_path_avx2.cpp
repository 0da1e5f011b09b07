// The reader's AVX2 path: 32 bytes a comparison. This file alone is
// compiled for AVX2 (-mavx2), and its path is taken only where the
// processor says it has AVX2.
#include "number_scan.hpp"

#if defined(__AVX2__)
#include <immintrin.h>

#include "number_x86.hpp"

namespace numbers::scan {
namespace {

// Bytes from `low` to low + count - 1, as one signed comparison.
std::uint64_t inRange(__m256i bytes, char low, int count)
{
    const __m256i shifted = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low + 128)));
    const __m256i below = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(-128 + count)), shifted);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(below));
}

struct Avx2 {
    static Masks masksAt(const char* p)
    {
        Masks masks = {0, 0};
        for (int half = 0; half < 2; ++half) {
            const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half));
            const auto space =
                static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' '))));
            masks.digits |= inRange(bytes, '0', 10) << (32 * half);
            masks.blanks |= (space | inRange(bytes, '\t', 5)) << (32 * half);
        }
        return masks;
    }
    static std::uint64_t valueOfDigits(const char* p, int count) { return x86::valueOfDigits(p, count); }
};

}  // namespace

bool readByAvx2(long long& value, unsigned long long limit)
{
    return readNumberBy<Avx2>(value, limit);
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

const Primitives kAvx2Primitives = {nullptr, nullptr};  // never asked for: the path is not there
const bool kBuiltForAvx2 = false;
}  // namespace numbers::scan
#endif
