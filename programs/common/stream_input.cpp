#include "stream_input.hpp"

#include <limits>

namespace bitlab {
namespace {

constexpr std::uint64_t kUnsigned32Max = 0xFFFFFFFFu;

int digitValue(int c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

struct Scanned {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// Reads characters straight from the stream buffer, as the library's own
// extraction does, and notes the end of input on the stream.
class Characters {
public:
    explicit Characters(std::istream& in) : in_(in), buffer_(*in.rdbuf()) {}
    ~Characters()
    {
        if (atEnd_) {
            in_.setstate(std::ios::eofbit);
        }
    }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;

    int peek()
    {
        const int c = buffer_.sgetc();
        atEnd_ = c == std::char_traits<char>::eof();
        return c;
    }
    void next() { buffer_.sbumpc(); }
    void putBack(char c) { buffer_.sputbackc(c); }

private:
    std::istream& in_;
    std::streambuf& buffer_;
    bool atEnd_ = false;
};

// Consumes the digits of `base` that follow; saturates above `limit` so
// that a long run of digits cannot overflow. Returns the digit count.
int scanDigits(Characters& chars, int base, std::uint64_t limit, std::uint64_t& magnitude)
{
    int count = 0;
    for (int c = chars.peek(); digitValue(c) < base; c = chars.peek()) {
        chars.next();
        ++count;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(c));
        if (magnitude > limit) {
            magnitude = limit + 1;
        }
    }
    return count;
}

// Reads an optional sign and a number, its digits consumed even when it
// is refused; false when no number is there, when its magnitude passes
// `limit`, or when it has a minus sign that is not allowed.
bool scanNumber(std::istream& in, bool detectBase, bool allowMinus, std::uint64_t limit, Scanned& out)
{
    std::istream::sentry skipWhiteSpace(in);
    if (!skipWhiteSpace) {
        return false;
    }
    Characters chars(in);
    const int sign = chars.peek();
    if (sign == '+' || sign == '-') {
        out.negative = sign == '-';
        chars.next();
    }
    int digits = 0;
    int base = 10;
    if (detectBase && chars.peek() == '0') {
        chars.next();
        digits = 1;
        base = 8;
        const int x = chars.peek();
        if (x == 'x' || x == 'X') {
            chars.next();
            if (digitValue(chars.peek()) < 16) {
                base = 16;
                digits = 0;
            } else {
                chars.putBack(static_cast<char>(x));  // "0x" with no hexadecimal digit is the number 0
            }
        }
    }
    digits += scanDigits(chars, base, limit, out.magnitude);
    return digits > 0 && out.magnitude <= limit && (allowMinus || !out.negative);
}

std::istream& fail(std::istream& in)
{
    in.setstate(std::ios::failbit);
    return in;
}

}  // namespace

std::istream& readUnsigned32(std::istream& in, std::uint32_t& value)
{
    Scanned number;
    if (!scanNumber(in, false, false, kUnsigned32Max, number)) {
        return fail(in);
    }
    value = static_cast<std::uint32_t>(number.magnitude);
    return in;
}

std::istream& readUnsigned32AnyBase(std::istream& in, std::uint32_t& value)
{
    Scanned number;
    if (!scanNumber(in, true, true, kUnsigned32Max, number)) {
        return fail(in);
    }
    const auto magnitude = static_cast<std::uint32_t>(number.magnitude);
    value = number.negative ? static_cast<std::uint32_t>(0u - magnitude) : magnitude;
    return in;
}

std::istream& readInt32AnyBase(std::istream& in, std::int32_t& value)
{
    Scanned number;
    if (!scanNumber(in, true, true, std::uint64_t{1} << 31, number)) {
        return fail(in);
    }
    if (!number.negative && number.magnitude > 0x7FFFFFFFu) {
        return fail(in);
    }
    const auto signedMagnitude = static_cast<std::int64_t>(number.magnitude);
    value = static_cast<std::int32_t>(number.negative ? -signedMagnitude : signedMagnitude);
    return in;
}

bool dropRestOfLine(std::istream& in)
{
    in.clear();
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return !in.eof();
}

}  // namespace bitlab
