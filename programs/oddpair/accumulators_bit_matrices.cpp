// oddpair's accumulators by bit matrices (accumulators.hpp): AVX-512 and
// GFNI, taken only where the processor has them. As in the reader's AVX2
// path, only this file's own functions are compiled for those
// instructions (a target attribute), never what it shares with the rest.
#include "accumulators.hpp"
#include "instruction_sets.hpp"

#if defined(BITLAB_AVX512_PATH)
// GCC 12 warns of the AVX-512 headers' own deliberately undefined
// registers once their functions are inlined here (GCC bug 105593; at
// -Os, as used uninitialized).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

#include <cstdint>

#define BITLAB_AVX512 [[gnu::target(BITLAB_SETS_BIT_MATRICES)]]

namespace accumulators::detail {
namespace {

// blocks[p]: the eight blocks of K in rows 8p to 8p + 7; in its qword q,
// byte b, bit i is K[8p + 7 - i][8q + b].
alignas(64) std::uint64_t blocks[8][8];

// K is symmetric, so that block (q, p) is block (p, q) transposed: of
// values with bits in every byte, only the blocks (q + d mod 8, q) for d
// = 0 to 4 are made, in bands[d] qword q (five products for eight values
// instead of eight); gatherBitMatricesInto takes the rest from them (d = 4
// holds both blocks of each of its pairs, d = 1 to 3 one of each).
alignas(64) std::uint64_t bands[5][8];

// The byte transpose of eight values: qword p of the result holds byte p
// of each value, value i in byte i.
BITLAB_AVX512 __m512i bytesByPosition(__m512i values)
{
    alignas(64) static constexpr unsigned char kOrder[64] = {
        0,  8,  16, 24, 32, 40, 48, 56, 1,  9,  17, 25, 33, 41, 49, 57, 2,  10, 18, 26, 34, 42,
        50, 58, 3,  11, 19, 27, 35, 43, 51, 59, 4,  12, 20, 28, 36, 44, 52, 60, 5,  13, 21, 29,
        37, 45, 53, 61, 6,  14, 22, 30, 38, 46, 54, 62, 7,  15, 23, 31, 39, 47, 55, 63};
    return _mm512_permutexvar_epi8(_mm512_load_si512(kOrder), values);
}

// The eight values of `at`, by bit rows: in qword p, byte b holds bit b of
// byte p of each value, value 7 - i in bit i (a product with the matrix of
// the data itself: result byte b, bit i, is bit b of the data's byte 7 - i).
BITLAB_AVX512 __m512i bitsByPosition(__m512i byPosition)
{
    return _mm512_gf2p8affine_epi64_epi8(_mm512_set1_epi64(static_cast<long long>(0x8040201008040201u)), byPosition, 0);
}

// What a pass saw of its values: their OR and their XOR.
struct Seen {
    std::uint64_t any;
    std::uint64_t total;
};

BITLAB_AVX512 Seen seenIn(__m512i any, __m512i total)
{
    alignas(64) std::uint64_t anyLanes[8];
    alignas(64) std::uint64_t totalLanes[8];
    _mm512_store_si512(anyLanes, any);
    _mm512_store_si512(totalLanes, total);
    Seen seen{0, 0};
    for (int lane = 0; lane < 8; ++lane) {
        seen.any |= anyLanes[lane];
        seen.total ^= totalLanes[lane];
    }
    return seen;
}

// The sums of a pass by the bands: the values' OR and XOR, and bands 0 to 4.
struct BandSums {
    __m512i any;
    __m512i total;
    __m512i band[5];
};

// Values with bits in every byte: the bands of K. Qword q of the bit rows
// times the row block of qword q + d mod 8 is block (q + d mod 8, q).
BITLAB_AVX512 inline void addGroupToBands(__m512i group, BandSums& sums)
{
    sums.any = _mm512_or_si512(sums.any, group);
    sums.total = _mm512_xor_si512(sums.total, group);
    const __m512i bits = bitsByPosition(bytesByPosition(group));
    sums.band[0] = _mm512_xor_si512(sums.band[0], _mm512_gf2p8affine_epi64_epi8(bits, bits, 0));
    for (int d = 1; d < 5; ++d) {
        const __m512i turn = _mm512_setr_epi64(d, (1 + d) % 8, (2 + d) % 8, (3 + d) % 8, (4 + d) % 8, (5 + d) % 8,
                                               (6 + d) % 8, (7 + d) % 8);
        const __m512i rows = _mm512_permutexvar_epi64(turn, bits);
        sums.band[d] = _mm512_xor_si512(sums.band[d], _mm512_gf2p8affine_epi64_epi8(bits, rows, 0));
    }
}

BITLAB_AVX512 Seen addBands(const long long* values, std::size_t count)
{
    BandSums sums{_mm512_setzero_si512(), _mm512_setzero_si512(), {}};
    for (int d = 0; d < 5; ++d) {
        sums.band[d] = _mm512_load_si512(bands[d]);
    }
    std::size_t at = 0;
    for (; count - at >= 8; at += 8) {
        addGroupToBands(_mm512_loadu_si512(values + at), sums);
    }
    if (at < count) {
        // The last values; those missing read as 0, which adds nothing.
        const auto lanes = static_cast<__mmask8>((1u << (count - at)) - 1u);
        addGroupToBands(_mm512_maskz_loadu_epi64(lanes, values + at), sums);
    }
    for (int d = 0; d < 5; ++d) {
        _mm512_store_si512(bands[d], sums.band[d]);
    }
    return seenIn(sums.any, sums.total);
}

// The sums of a pass of short values: their OR and XOR, and K's row
// blocks 0 and 1 of four groups side by side.
struct ShortSums {
    __m512i any;
    __m512i total;
    __m512i row0;
    __m512i row1;
};

// Values below 2^16 (marks, counts): only K's four blocks of rows and
// columns 0 to 15 are not 0, so four groups of eight share each product.
// Bytes 0 and 1 of each group's values side by side (qwords 2g and 2g + 1
// for group g), by bit rows; for row block p, every qword's product with
// its group's row block p, the groups' sums folded at the end of the pass
// (addTwoRows). Of larger values only bytes 0 and 1 enter: the same pass
// again takes them out.
BITLAB_AVX512 inline void addFourGroups(const __m512i (&groups)[4], ShortSums& sums)
{
    alignas(64) static constexpr auto kBytes01 = [] {
        struct {
            unsigned char order[64];
        } table{};
        for (int i = 0; i < 32; ++i) {
            // Bytes 0 to 15 from the first group, 16 to 31 from the second:
            // its values' bytes 0, then their bytes 1.
            const int group = i / 16;
            const int byte = i / 8 % 2;
            const int value = i % 8;
            table.order[i] = static_cast<unsigned char>(64 * group + 8 * value + byte);
        }
        return table;
    }();
    for (const __m512i& group : groups) {
        sums.any = _mm512_or_si512(sums.any, group);
        sums.total = _mm512_xor_si512(sums.total, group);
    }
    const __m512i order = _mm512_load_si512(kBytes01.order);
    const __m512i low = _mm512_permutex2var_epi8(groups[0], order, groups[1]);
    const __m512i high = _mm512_permutex2var_epi8(groups[2], order, groups[3]);
    const __m512i bits = bitsByPosition(_mm512_inserti64x4(low, _mm512_castsi512_si256(high), 1));
    const __m512i rows0 = _mm512_permutexvar_epi64(_mm512_setr_epi64(0, 0, 2, 2, 4, 4, 6, 6), bits);
    const __m512i rows1 = _mm512_permutexvar_epi64(_mm512_setr_epi64(1, 1, 3, 3, 5, 5, 7, 7), bits);
    sums.row0 = _mm512_xor_si512(sums.row0, _mm512_gf2p8affine_epi64_epi8(bits, rows0, 0));
    sums.row1 = _mm512_xor_si512(sums.row1, _mm512_gf2p8affine_epi64_epi8(bits, rows1, 0));
}

BITLAB_AVX512 Seen addTwoRows(const long long* values, std::size_t count)
{
    ShortSums sums{_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
    std::size_t at = 0;
    for (; count - at >= 32; at += 32) {
        const __m512i groups[4] = {_mm512_loadu_si512(values + at), _mm512_loadu_si512(values + at + 8),
                                   _mm512_loadu_si512(values + at + 16), _mm512_loadu_si512(values + at + 24)};
        addFourGroups(groups, sums);
    }
    if (at < count) {
        // The last values; those missing read as 0, which adds nothing.
        __m512i groups[4];
        for (std::size_t g = 0; g < 4; ++g) {
            const std::size_t from = at + 8 * g;
            const std::size_t left = from < count ? count - from : 0;
            const auto lanes = static_cast<__mmask8>(left >= 8 ? 0xFFu : (1u << left) - 1u);
            groups[g] = _mm512_maskz_loadu_epi64(lanes, values + from);
        }
        addFourGroups(groups, sums);
    }
    const __m512i rows[2] = {sums.row0, sums.row1};
    for (int p = 0; p < 2; ++p) {
        alignas(64) std::uint64_t lanes[8];
        _mm512_store_si512(lanes, rows[p]);
        for (int b = 0; b < 2; ++b) {
            blocks[p][b] ^= lanes[b] ^ lanes[2 + b] ^ lanes[4 + b] ^ lanes[6 + b];
        }
    }
    return seenIn(sums.any, sums.total);
}

// Whether the last run held only values below 2^16: the next run is taken
// for one too (a list is mostly of one kind), and the pass over it tells.
bool shortValues = false;

// Block (q, p) from block (p, q): its byte b, bit i is K[8q + 7 - i][8p + b],
// which is K[8p + b][8q + 7 - i], block (p, q)'s byte 7 - i, bit 7 - b.
std::uint64_t transposed(std::uint64_t block)
{
    std::uint64_t result = 0;
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < 8; ++i) {
            result |= ((block >> (8 * (7 - i) + (7 - b))) & 1u) << (8 * b + i);
        }
    }
    return result;
}

}  // namespace

BITLAB_AVX512 unsigned long long addAllByBitMatrices(const long long* values, std::size_t count)
{
    if (shortValues) {
        const Seen seen = addTwoRows(values, count);
        if ((seen.any >> 16) == 0) {
            return seen.total;
        }
        addTwoRows(values, count);  // not all short: out again, by the bands
    }
    const Seen seen = addBands(values, count);
    shortValues = (seen.any >> 16) == 0;
    return seen.total;
}

void gatherBitMatricesInto(unsigned long long k[64])
{
    // The bands into the blocks first, and cleared: another gather finds
    // the same.
    for (int d = 0; d < 5; ++d) {
        for (int q = 0; q < 8; ++q) {
            const int p = (q + d) % 8;
            blocks[p][q] ^= bands[d][q];
            if (d >= 1 && d <= 3) {
                blocks[q][p] ^= transposed(bands[d][q]);
            }
            bands[d][q] = 0;
        }
    }
    for (int p = 0; p < 8; ++p) {
        for (int q = 0; q < 8; ++q) {
            for (int b = 0; b < 8; ++b) {
                const unsigned byte = (blocks[p][q] >> (8 * b)) & 0xFFu;
                for (int i = 0; i < 8; ++i) {
                    if (((byte >> i) & 1u) != 0) {
                        k[8 * p + 7 - i] ^= 1ull << (8 * q + b);
                    }
                }
            }
        }
    }
}

void clearBitMatrices()
{
    for (auto& row : blocks) {
        for (auto& block : row) {
            block = 0;
        }
    }
    for (auto& band : bands) {
        for (auto& block : band) {
            block = 0;
        }
    }
    shortValues = false;
}

const bool kBuiltForBitMatrices = true;

}  // namespace accumulators::detail
#else
// Not built for AVX-512: the way is never taken (wayAvailable says so).
namespace accumulators::detail {
unsigned long long addAllByBitMatrices(const long long* /*values*/, std::size_t /*count*/)
{
    return 0;
}
void gatherBitMatricesInto(unsigned long long /*k*/[64]) {}
void clearBitMatrices() {}
const bool kBuiltForBitMatrices = false;
}  // namespace accumulators::detail
#endif
