// Number reads with the exact rules the programs document, where the
// library's own extraction differs (it accepts "-5" for an unsigned and
// wraps it). Each skips leading white space; on failure it sets failbit,
// leaves `value` unchanged and consumes the characters of the bad number.
#pragma once

#include <cstdint>
#include <istream>

namespace bitlab {

// An optional plus sign and decimal digits, at most 4294967295. A minus
// sign fails.
std::istream& readUnsigned32(std::istream& in, std::uint32_t& value);

// C notation: an optional sign, then 0x/0X and hexadecimal digits, a
// leading 0 and octal digits, or decimal digits. A magnitude above
// 4294967295 fails; a minus sign gives the value modulo 2 to the 32nd.
std::istream& readUnsigned32AnyBase(std::istream& in, std::uint32_t& value);

// The same notation for a signed 32-bit value; outside its range fails.
std::istream& readInt32AnyBase(std::istream& in, std::int32_t& value);

// After a failed read that is to be asked again: clears the stream's state
// and drops the rest of the input line. Returns false at the end of input.
bool dropRestOfLine(std::istream& in);

// Whether a yes/no answer is no: N, n, or the Cyrillic capital or small EN
// (Windows-1251 205 and 237), which a Bulgarian keyboard gives for it.
constexpr bool answersNo(char answer)
{
    const auto byte = static_cast<unsigned char>(answer);
    return byte == 'N' || byte == 'n' || byte == 205 || byte == 237;
}

}  // namespace bitlab
