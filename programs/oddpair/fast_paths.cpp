/*
 * Picks one row of the path table, a reader paired with an accumulator way, for the life of the
 * process. chosen() runs decide() once; decide() weighs the name in the environment variable
 * against what the build contains and what the processor reports, and falls back to fastest() with
 * a message. The same checks serve callers elsewhere: accumulators::wayAvailable asks built() and
 * lackedInstructionSets(), and available() in turn asks wayAvailable, so those helpers must not
 * depend on the choice already made.
 */
#include "fast_paths.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "instruction_sets.hpp"
#include "messages.hpp"
#include "number_scan.hpp"

namespace fastpaths {
namespace {

constexpr bool kX86 =
#if (defined(__x86_64__) || defined(_M_X64)) && !defined(__EMSCRIPTEN__)
    true;
#else
    false;
#endif

// One instruction set, by the name the compiler's target attribute takes.
bool processorHas(std::string_view name)
{
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
    // __builtin_cpu_supports takes a literal name: one line for each name
    // of instruction_sets.hpp.
    if (name == "sse2") {
        return static_cast<bool>(__builtin_cpu_supports("sse2"));
    }
    if (name == "avx2") {
        return static_cast<bool>(__builtin_cpu_supports("avx2"));
    }
    if (name == "bmi2") {
        return static_cast<bool>(__builtin_cpu_supports("bmi2"));
    }
    if (name == "avx512f") {
        return static_cast<bool>(__builtin_cpu_supports("avx512f"));
    }
    if (name == "avx512bw") {
        return static_cast<bool>(__builtin_cpu_supports("avx512bw"));
    }
    if (name == "avx512dq") {
        return static_cast<bool>(__builtin_cpu_supports("avx512dq"));
    }
    if (name == "avx512vbmi") {
        return static_cast<bool>(__builtin_cpu_supports("avx512vbmi"));
    }
    if (name == "avx512vbmi2") {
        return static_cast<bool>(__builtin_cpu_supports("avx512vbmi2"));
    }
    if (name == "gfni") {
        return static_cast<bool>(__builtin_cpu_supports("gfni"));
    }
#else
    static_cast<void>(name);
#endif
    // Reached by a name with no line above, and by every name where the compiler's check cannot be
    // used: the set then counts as lacked, which keeps its code from being run.
    return false;
}

// Unset and set to nothing both come back empty, so decide() treats them alike. The view points
// into the environment's own storage and is not to be kept.
std::string_view variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

std::string pathNames()
{
    std::string names;
    for (const FastPath& path : kFastPaths) {
        names += (names.empty() ? "" : ", ") + std::string(path.name);
    }
    return names;
}

// The result is dropped on purpose: a message that cannot be written does not change which path is
// taken.
void say(const std::string& line)
{
    static_cast<void>(console::writeForUser(2, line));
}

const FastPath& decide()
{
    const std::string_view wanted = variable("BITLAB_ODDPAIR_PATH");
    const FastPath& fallback = fastest();
    if (wanted.empty()) {
        return fallback;
    }
    const std::string program = "oddpair";
    const std::string taken(fallback.name);
    for (const FastPath& path : kFastPaths) {
        if (path.name != wanted) {
            continue;
        }
        // Asked before the processor is: code left out of the build cannot run whatever the
        // processor has, and the user is told which of the two is the reason.
        if (!built(path.reader) || !built(path.way)) {
            say(console::filledIn(console::translated("%1$s: BITLAB_ODDPAIR_PATH=%2$s: this build has no such path; "
                                                      "the fastest it has is taken: %3$s\n"),
                                  {program, wanted, taken}));
            return fallback;
        }
        // Either half may be "", which leaves a stray comma, and both may name the same set: for
        // "avx512", avx512f, avx512bw and avx512vbmi stand in each. lackedInstructionSets copes
        // with both.
        const std::string lacked = lackedInstructionSets(std::string(instructionSetsOf(path.reader)) + "," +
                                                         std::string(instructionSetsOf(path.way)));
        if (!lacked.empty()) {
            say(console::filledIn(console::translated("%1$s: BITLAB_ODDPAIR_PATH=%2$s needs %3$s, which this "
                                                      "processor lacks; the fastest path it has is taken: %4$s\n"),
                                  {program, wanted, lacked, taken}));
            return fallback;
        }
        return path;
    }
    say(console::filledIn(console::translated("%1$s: BITLAB_ODDPAIR_PATH='%2$s' names no path (%3$s); the fastest "
                                              "this machine has is taken: %4$s\n"),
                          {program, wanted, pathNames(), taken}));
    return fallback;
}

}  // namespace

std::string_view instructionSetsOf(numbers::Path reader)
{
    switch (reader) {
    case numbers::Path::Sse2:
        return BITLAB_SETS_SSE2;
    case numbers::Path::Avx2:
        return BITLAB_SETS_AVX2;
    case numbers::Path::Avx512:
        return BITLAB_SETS_AVX512;
    case numbers::Path::Portable:
        break;
    }
    return "";
}

std::string_view instructionSetsOf(accumulators::Way way)
{
    return way == accumulators::Way::BitMatrices ? BITLAB_SETS_BIT_MATRICES : "";
}

bool built(numbers::Path reader)
{
    switch (reader) {
    case numbers::Path::Sse2:
        return kX86;
    case numbers::Path::Avx2:
        return numbers::scan::kBuiltForAvx2;
    case numbers::Path::Avx512:
        return numbers::scan::kBuiltForAvx512;
    case numbers::Path::Portable:
        break;
    }
    return true;
}

bool built(accumulators::Way way)
{
    return way == accumulators::Way::Bytes || accumulators::detail::kBuiltForBitMatrices;
}

std::string lackedInstructionSets(std::string_view sets)
{
    std::vector<std::string_view> lacked;
    while (!sets.empty()) {
        const std::size_t comma = sets.find(',');
        const std::string_view name = sets.substr(0, comma);
        // Empty names are skipped, and a set named twice is listed once. With only GFNI absent,
        // the joined sets of "avx512" give "gfni".
        if (!name.empty() && !processorHas(name) && std::find(lacked.begin(), lacked.end(), name) == lacked.end()) {
            lacked.push_back(name);
        }
        // Without a comma left, substr(0, npos) above took the whole rest, so the loop ends here;
        // npos + 1 would wrap to 0 and repeat the last name forever.
        sets = comma == std::string_view::npos ? std::string_view{} : sets.substr(comma + 1);
    }
    std::string list;
    for (const std::string_view name : lacked) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

bool available(const FastPath& path)
{
    return numbers::pathAvailable(path.reader) && accumulators::wayAvailable(path.way);
}

const FastPath& fastest()
{
    for (const FastPath& path : kFastPaths) {
        if (available(path)) {
            return path;
        }
    }
    // The last row is returned unchecked, so the portable path must stay last in the table.
    return kFastPaths[std::size(kFastPaths) - 1];
}

const FastPath& chosen()
{
    // Initialized once, even with several threads calling, so a message appears at most once and
    // later changes to the variable have no effect. Nothing decide() calls may call chosen():
    // re-entering this initialization is undefined.
    static const FastPath& path = decide();
    return path;
}

}  // namespace fastpaths
