// The reader's SSE2 path: 16 bytes a comparison.
#include "number_scan.hpp"

#if (defined(__x86_64__) || defined(_M_X64)) && !defined(__EMSCRIPTEN__)
#include "number_x86.hpp"

namespace numbers::scan {
namespace {

struct Sse2 {
    static Masks masksAt(const char* p) { return x86::masksAt(p); }
    static std::uint64_t valueOfDigits(const char* p, int count) { return x86::valueOfDigits(p, count); }
};

}  // namespace

bool readBySse2(long long& value, unsigned long long limit)
{
    return readNumberBy<Sse2>(value, limit);
}

bool fillBySse2()
{
    return fillAheadBy<Sse2>();
}

const Primitives kSse2Primitives = {Sse2::masksAt, Sse2::valueOfDigits};

}  // namespace numbers::scan
#else
// Not an x86-64 build: the path is never taken (pathAvailable says so).
namespace numbers::scan {
bool readBySse2(long long& value, unsigned long long limit)
{
    return readPortably(value, limit);
}

bool fillBySse2()
{
    return fillPortably();
}

const Primitives kSse2Primitives = {nullptr, nullptr};  // never asked for: the path is not there
}  // namespace numbers::scan
#endif
