// The reader's AVX-512 path: windows of 128 bytes, 64 a comparison, and
// every number that ends in a window converted side by side, eight at a
// time, rather than one after another. Taken only where the processor has
// AVX-512 (BW, DQ, VBMI, VBMI2) and BMI2; as in the AVX2 path, only this
// file's own functions are compiled for them (number_path_avx2.cpp says
// why), and its entries inline all they call.
#include "instruction_sets.hpp"
#include "number_scan.hpp"

#if defined(BITLAB_AVX512_PATH)
// GCC 12 warns of the AVX-512 headers' own deliberately undefined
// registers once their functions are inlined here (GCC bug 105593; at
// -Os, as used uninitialized).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

#include "number_x86.hpp"

#define BITLAB_AVX512 [[gnu::target(BITLAB_SETS_AVX512)]]

namespace numbers::scan {
namespace {

// Byte i of a register holds i.
alignas(64) constexpr unsigned char kPositions[64] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                      16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                                      32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                                      48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// A window of 128 bytes, in two registers, and where its numbers are.
struct Window {
    __m512i low;              // bytes 0 .. 63
    __m512i high;             // bytes 64 .. 127
    __m512i endAt;            // byte s: where number s of the window ends (its last digit)
    __m512i startAt;          // byte s: where its first digit is
    std::uint64_t negatives;  // bit s: number s has a minus before it
};

// Numbers first .. first + Slots - 1 of a window, each in a slot of
// 64 / Slots bytes: in each byte of a slot, the place in the window of the
// number's digit there when its last digit is in the slot's last byte,
// and where the number starts.
struct Places {
    __m512i at;
    __m512i start;
};

template <int Slots>
BITLAB_AVX512 Places placesOf(const Window& window, int first)
{
    constexpr int kWidth = 64 / Slots;
    alignas(64) static constexpr auto kLayout = [] {
        struct {
            unsigned char slot[64];
            signed char offset[64];
        } layout{};
        for (int i = 0; i < 64; ++i) {
            layout.slot[i] = static_cast<unsigned char>(i / kWidth);
            layout.offset[i] = static_cast<signed char>(i % kWidth - (kWidth - 1));
        }
        return layout;
    }();
    const __m512i slot = _mm512_add_epi8(_mm512_load_si512(kLayout.slot), _mm512_set1_epi8(static_cast<char>(first)));
    return {_mm512_add_epi8(_mm512_permutexvar_epi8(slot, window.endAt), _mm512_load_si512(kLayout.offset)),
            _mm512_permutexvar_epi8(slot, window.startAt)};
}

// The digits of each slot's number, `back` digits before its end and
// right-aligned, its bytes before its first digit cleared; each pair of
// bytes weighed 10 and 1, each pair of pairs 100 and 1: a slot's dwords
// are its fours of digits, the first the most significant.
BITLAB_AVX512 __m512i foursOfDigits(const Window& window, const Places& places, int back)
{
    const __m512i at = _mm512_sub_epi8(places.at, _mm512_set1_epi8(static_cast<char>(back)));
    const __mmask64 ours = _mm512_cmpge_epi8_mask(at, places.start);
    const __m512i digits =
        _mm512_maskz_sub_epi8(ours, _mm512_permutex2var_epi8(window.low, at, window.high), _mm512_set1_epi8('0'));
    const __m512i pairs = _mm512_maddubs_epi16(digits, _mm512_set1_epi16(0x010A));  // 10 and 1
    return _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));                 // 100 and 1
}

// The fours of each qword joined: its first times 10^4 plus its second.
BITLAB_AVX512 __m512i eightsOf(__m512i fours)
{
    return _mm512_add_epi64(_mm512_mul_epu32(fours, _mm512_set1_epi64(10000)), _mm512_srli_epi64(fours, 32));
}

BITLAB_AVX512 __m512i negatedWhere(__mmask8 negative, __m512i magnitudes)
{
    return _mm512_mask_sub_epi64(magnitudes, negative, _mm512_setzero_si512(), magnitudes);
}

// Numbers of at most four digits (marks, counts), sixteen at a time: the
// slots' fours are the values, widened to 64 bits.
BITLAB_AVX512 void queueTiny(const Window& window, int count, long long* into)
{
    for (int first = 0; first < count; first += 16) {
        __m512i values = foursOfDigits(window, placesOf<16>(window, first), 0);
        const auto negative = static_cast<__mmask16>(window.negatives >> first);
        values = _mm512_mask_sub_epi32(values, negative, _mm512_setzero_si512(), values);
        _mm512_storeu_si512(into + first, _mm512_cvtepi32_epi64(_mm512_castsi512_si256(values)));
        _mm512_storeu_si512(into + first + 8, _mm512_cvtepi32_epi64(_mm512_extracti64x4_epi64(values, 1)));
    }
}

// Numbers of at most eight digits, eight at a time: the slots' eights are
// the values.
BITLAB_AVX512 void queueShort(const Window& window, int count, long long* into)
{
    for (int first = 0; first < count; first += 8) {
        const __m512i values = eightsOf(foursOfDigits(window, placesOf<8>(window, first), 0));
        const auto negative = static_cast<__mmask8>(window.negatives >> first);
        _mm512_storeu_si512(into + first, negatedWhere(negative, values));
    }
}

// Numbers of at most nineteen digits, eight at a time, in slots of eight
// digits: their last eight digits, the eight before them, and the three
// at most before those. The count of those queued: fewer than `count`
// where one is no 64-bit value (the careful read refuses it).
BITLAB_AVX512 int queueLong(const Window& window, int count, bool over16, long long* into)
{
    for (int first = 0; first < count; first += 8) {
        const Places places = placesOf<8>(window, first);
        const __m512i lastEight = eightsOf(foursOfDigits(window, places, 0));
        const __m512i eightBefore = eightsOf(foursOfDigits(window, places, 8));
        __m512i values = _mm512_add_epi64(_mm512_mul_epu32(eightBefore, _mm512_set1_epi64(100000000)), lastEight);
        // Above 2^63 - 1 only where the digits before the last sixteen
        // are 922 or more: the check of the values themselves, which the
        // next windows would wait on, only then.
        bool mayExceed = false;
        if (over16) {
            const __m512i lead = eightsOf(foursOfDigits(window, places, 16));
            mayExceed = _mm512_cmpge_epu64_mask(lead, _mm512_set1_epi64(922)) != 0;
            values = _mm512_add_epi64(values, _mm512_mullo_epi64(lead, _mm512_set1_epi64(10000000000000000)));
        }
        const auto negative = static_cast<__mmask8>(window.negatives >> first);
        _mm512_storeu_si512(into + first, negatedWhere(negative, values));
        if (mayExceed) {
            const __m512i largest = _mm512_set1_epi64(static_cast<long long>(kLargestMagnitude));
            const __mmask8 over =
                _mm512_cmpgt_epu64_mask(values, largest) &
                ~_mm512_mask_cmpeq_epu64_mask(negative, values, _mm512_add_epi64(largest, _mm512_set1_epi64(1)));
            const int here = count - first < 8 ? count - first : 8;
            const unsigned refused = over & ((1u << here) - 1u);
            if (refused != 0) {
                return first + std::countr_zero(refused);
            }
        }
    }
    return count;
}

// Bits 0 to `bit`.
inline std::uint64_t throughBit(int bit)
{
    return bit == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << bit) - 1;
}

// The first `count` bytes of `first`, then those of `second`.
BITLAB_AVX512 __m512i joined(__m512i first, __m512i second, int count)
{
    const __mmask64 fromSecond = ~(count == 0 ? 0 : throughBit(count - 1));
    const __m512i back = _mm512_sub_epi8(_mm512_load_si512(kPositions), _mm512_set1_epi8(static_cast<char>(count)));
    return _mm512_mask_permutexvar_epi8(first, fromSecond, back, second);
}

// Where number `number` of a window ends, from the ends in its halves.
BITLAB_AVX512 int endOfNumber(int number, std::uint64_t endsLow, std::uint64_t endsHigh, int lowEnds)
{
    if (number < lowEnds) {
        return std::countr_zero(_pdep_u64(std::uint64_t{1} << number, endsLow));
    }
    return 64 + std::countr_zero(_pdep_u64(std::uint64_t{1} << (number - lowEnds), endsHigh));
}

struct Avx512 {
    BITLAB_AVX512 static Masks masksOf(__m512i bytes)
    {
        const __mmask64 digits =
            _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('0')), _mm512_set1_epi8(10));
        const __mmask64 space = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' '));
        const __mmask64 controls =
            _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8('\t')), _mm512_set1_epi8(5));
        const __mmask64 minus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-'));
        return {digits, space | controls, minus};
    }
    BITLAB_AVX512 static Masks masksAt(const char* p) { return masksOf(_mm512_loadu_si512(p)); }
    BITLAB_AVX512 static std::uint64_t valueOfDigits(const char* p, int count) { return x86::valueOfDigits(p, count); }

    // Window after window of 128 bytes from block.at, while the queue has
    // room: each window's numbers that end in it (the byte after the last
    // digit in it too) are queued, and the next window starts right after
    // the last of them. The block's last window holds what is left of it,
    // the bytes after its end taken as digits (unknown: the number there
    // may go on in the next read), so that only a number split by the
    // block's end is left for the careful read. Anything else stops the
    // scan there, for the careful read: a byte that is no digit, blank or
    // minus, a minus that is no sign, a number of more than 19 digits or
    // longer than a window, no 64-bit value.
    BITLAB_AVX512 static bool queueNumbersAhead()
    {
        detail::Ahead& ahead = detail::ahead;
        ahead.head = 0;
        ahead.count = 0;
        std::size_t at = block.at;
        const __m512i positions = _mm512_load_si512(kPositions);
        const __m512i positionsHigh = _mm512_add_epi8(positions, _mm512_set1_epi8(64));
        constexpr std::uint64_t kLastByte = std::uint64_t{1} << 63;
        while (ahead.count <= detail::Ahead::kRun && at < block.end) {
            Window window{};
            // The block's padding follows its end: a window's loads stay in it.
            window.low = _mm512_loadu_si512(block.data + at);
            window.high = _mm512_loadu_si512(block.data + at + 64);
            Masks low = masksOf(window.low);
            Masks high = masksOf(window.high);
            if (block.end - at < 128) {
                const auto size = static_cast<int>(block.end - at);
                const std::uint64_t unknownLow = size >= 64 ? 0 : ~throughBit(size - 1);
                const std::uint64_t unknownHigh = size <= 64 ? ~std::uint64_t{0} : ~throughBit(size - 65);
                low = {low.digits | unknownLow, low.blanks & ~unknownLow, low.minus & ~unknownLow};
                high = {high.digits | unknownHigh, high.blanks & ~unknownHigh, high.minus & ~unknownHigh};
            }
            // Bit i: a digit at i + 1 (byte 128 taken as one: unknown).
            const std::uint64_t digitAfterLow = (low.digits >> 1) | (high.digits << 63);
            const std::uint64_t digitAfterHigh = (high.digits >> 1) | kLastByte;
            if (!onlyNumberBytes(low) || !onlyNumberBytes(high) || (low.minus & ~digitAfterLow) != 0 ||
                (high.minus & ~digitAfterHigh) != 0) {
                break;
            }
            const std::uint64_t endsLow = low.digits & ~digitAfterLow;
            const std::uint64_t endsHigh = high.digits & ~digitAfterHigh;
            if ((endsLow | endsHigh) == 0) {
                if ((low.digits | high.digits | low.minus | high.minus) != 0) {
                    break;  // a number longer than the window
                }
                at += 128;  // blanks only
                continue;
            }
            const int last = endsHigh != 0 ? 127 - std::countl_zero(endsHigh) : 63 - std::countl_zero(endsLow);
            // Starts: a digit after no digit (block.at begins no number before it).
            std::uint64_t startsLow = low.digits & ~(low.digits << 1);
            std::uint64_t startsHigh = high.digits & ~((high.digits << 1) | (low.digits >> 63));
            if (last >= 64) {
                startsHigh &= throughBit(last - 64);
            } else {
                startsLow &= throughBit(last);
                startsHigh = 0;
            }
            const int lowStarts = std::popcount(startsLow);
            const std::uint64_t signedHigh = (high.minus << 1) | (low.minus >> 63);
            window.negatives =
                _pext_u64(low.minus << 1, startsLow) | (_pext_u64(signedHigh, startsHigh) << (lowStarts % 64));
            const int lowEnds = std::popcount(endsLow);
            window.endAt = joined(_mm512_maskz_compress_epi8(endsLow, positions),
                                  _mm512_maskz_compress_epi8(endsHigh, positionsHigh), lowEnds);
            window.startAt = joined(_mm512_maskz_compress_epi8(startsLow, positions),
                                    _mm512_maskz_compress_epi8(startsHigh, positionsHigh), lowStarts);
            const int count = lowEnds + std::popcount(endsHigh);  // 64 at most
            const __mmask64 numbers = throughBit(count - 1);
            const __m512i lengthLess1 = _mm512_sub_epi8(window.endAt, window.startAt);
            const __mmask64 over8 = _mm512_mask_cmpgt_epu8_mask(numbers, lengthLess1, _mm512_set1_epi8(7));
            const __mmask64 over16 = _mm512_mask_cmpgt_epu8_mask(numbers, lengthLess1, _mm512_set1_epi8(15));
            const __mmask64 over19 = _mm512_mask_cmpgt_epu8_mask(numbers, lengthLess1, _mm512_set1_epi8(18));
            int take = over19 != 0 ? std::countr_zero(over19) : count;
            const __mmask64 taken = take == 0 ? 0 : throughBit(take - 1);
            long long* into = ahead.values + ahead.count;
            if ((over8 & taken) == 0) {
                if (_mm512_mask_cmpgt_epu8_mask(taken, lengthLess1, _mm512_set1_epi8(3)) == 0) {
                    queueTiny(window, take, into);
                } else {
                    queueShort(window, take, into);
                }
            } else {
                take = queueLong(window, take, (over16 & taken) != 0, into);
            }
            ahead.count += take;
            if (take < count) {
                // Stop right after the last number queued, for the careful read.
                if (take > 0) {
                    at += static_cast<std::size_t>(endOfNumber(take - 1, endsLow, endsHigh, lowEnds)) + 1;
                }
                break;
            }
            at += static_cast<std::size_t>(last) + 1;
        }
        block.at = at;
        return ahead.count > 0;
    }
};

}  // namespace

[[gnu::target(BITLAB_SETS_AVX512), gnu::flatten]] bool readByAvx512(long long& value, unsigned long long limit)
{
    return readNumberBy<Avx512>(value, limit);
}

[[gnu::target(BITLAB_SETS_AVX512), gnu::flatten]] bool fillByAvx512()
{
    return fillAheadBy<Avx512>();
}

const Primitives kAvx512Primitives = {Avx512::masksAt, Avx512::valueOfDigits};
const bool kBuiltForAvx512 = true;

}  // namespace numbers::scan
#else
// Not built for AVX-512: the path is never taken (pathAvailable says so).
namespace numbers::scan {
bool readByAvx512(long long& value, unsigned long long limit)
{
    return readPortably(value, limit);
}

bool fillByAvx512()
{
    return fillPortably();
}

const Primitives kAvx512Primitives = {nullptr, nullptr};  // never asked for: the path is not there
const bool kBuiltForAvx512 = false;
}  // namespace numbers::scan
#endif
