// The reader's x86-64 primitives in SSE2, which every x86-64 machine has;
// the SSE2 and the AVX2 paths both convert digits with them.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "number_scan.hpp"

// In a nameless namespace: the SSE2 file and the AVX2 file each get a copy
// compiled for their own instructions, never the other's. Always inlined:
// a call costs as much as the work.
#if defined(__GNUC__)
#define BITLAB_INLINE [[gnu::always_inline]] inline
#else
#define BITLAB_INLINE inline
#endif
namespace numbers::scan::x86 {
namespace {  // NOLINT(cert-dcl59-cpp): a copy for each file's instructions, as said above

// Bytes from `low` to low + count - 1, as one signed comparison.
BITLAB_INLINE std::uint64_t inRange(__m128i bytes, char low, int count)
{
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(low + 128)));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)))));
}

[[maybe_unused]] BITLAB_INLINE Masks masksAt(const char* p)
{
    Masks masks = {0, 0, 0};
    for (std::size_t part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        const auto space = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
        const auto minus = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'))));
        masks.digits |= inRange(bytes, '0', 10) << (16 * part);
        masks.blanks |= (space | inRange(bytes, '\t', 5)) << (16 * part);
        masks.minus |= std::uint64_t{minus} << (16 * part);
    }
    return masks;
}

// The value of 1 to 19 digits at p: at most 9999999999999999999, which
// fits. The last 16 (or fewer) digits are converted side by side: pairs,
// then fours, then eights; the bytes before p are masked off (the block has
// room before its first byte for that load).
BITLAB_INLINE std::uint64_t valueOfDigits(const char* p, int count)
{
    const int low = count < 16 ? count : 16;
    __m128i digits =
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + count - 16)), _mm_set1_epi8('0'));
    // Lanes 16 - low .. 15 hold the digits; earlier lanes are cleared.
    const __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    digits = _mm_and_si128(digits, _mm_cmpgt_epi8(lane, _mm_set1_epi8(static_cast<char>(15 - low))));
    const __m128i zero = _mm_setzero_si128();
    const __m128i tensAndOnes = _mm_set1_epi32(0x0001000A);
    const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tensAndOnes),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tensAndOnes));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(0x00012710));
    const auto high8 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    const auto low8 = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    const std::uint64_t value = std::uint64_t{high8} * 100000000u + low8;
    // The leading 0 to 3 digits, the last bytes of the four before the
    // sixteen, without a branch.
    const int lead = count > 16 ? count - 16 : 0;
    std::uint32_t leadBytes = 0;
    std::memcpy(&leadBytes, p + count - 20, sizeof leadBytes);
    std::uint64_t leading = (leadBytes & 0x0F0F0F0Fu) & static_cast<std::uint32_t>(0xFFFFFFFFull << (8 * (4 - lead)));
    leading = (leading * 10 + (leading >> 8)) & 0x00FF00FFu;
    leading = (leading * 100 + (leading >> 16)) & 0x0000FFFFu;
    return value + leading * 10000000000000000u;
}

}  // namespace
}  // namespace numbers::scan::x86
