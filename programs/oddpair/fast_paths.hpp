// oddpair's fast paths, in one table: each a name (the value of
// BITLAB_ODDPAIR_PATH that chooses it), its reader and its accumulators;
// the instruction sets each needs come from instruction_sets.hpp, the same
// text that compiles its functions.
#pragma once

#include <string>
#include <string_view>

#include "accumulators.hpp"
#include "number_reader.hpp"

namespace fastpaths {

struct FastPath {
    std::string_view name;
    numbers::Path reader;
    accumulators::Way way;
};

// Fastest first: the first one a machine has is its default.
inline constexpr FastPath kFastPaths[] = {
    {"avx512", numbers::Path::Avx512, accumulators::Way::BitMatrices},
    {"avx512-bytes", numbers::Path::Avx512, accumulators::Way::Bytes},
    {"avx2", numbers::Path::Avx2, accumulators::Way::Bytes},
    {"sse2", numbers::Path::Sse2, accumulators::Way::Bytes},
    {"portable", numbers::Path::Portable, accumulators::Way::Bytes},
};

// The instruction sets a reader or an accumulator way needs, a comma
// between two; "" for none.
std::string_view instructionSetsOf(numbers::Path reader);
std::string_view instructionSetsOf(accumulators::Way way);
// Whether this build has the code of a reader or a way (the wide ones are
// left out where the compiler or the platform cannot build them).
bool built(numbers::Path reader);
bool built(accumulators::Way way);

// Which of `sets` this processor lacks, as a list ("gfni, avx512vbmi2");
// "" when it has them all. The compiler's run-time check is asked, which
// also reads whether the system keeps the wide registers (XGETBV): a
// processor with AVX2 under a system that does not save its registers
// lacks it here.
std::string lackedInstructionSets(std::string_view sets);

// Whether the build has the path and the processor every set it needs.
bool available(const FastPath& path);
// The first path of the table that is available (portable at the least).
const FastPath& fastest();

// The path to take: the one BITLAB_ODDPAIR_PATH names, or the fastest.
// A value that names no path, or one this build or processor lacks, is
// said once on standard error, naming what is missing, and the fastest is
// taken. Decided at the first call.
const FastPath& chosen();

}  // namespace fastpaths
