// The two things besides the console that a program asks of the system:
// raw reads of standard input (oddpair reads in blocks) and the free memory
// (patterntable sizes its table against it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// Reads what standard input has now, at most `size` bytes, waiting only for
// the first: the count, 0 at the end of input, -1 on an error.
std::ptrdiff_t readStandardInput(char* buffer, std::size_t size);

// The physical memory free now, in bytes; 0 when the system does not say.
std::uint64_t freeMemoryBytes();

}  // namespace console
