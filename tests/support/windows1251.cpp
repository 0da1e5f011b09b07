/*
 * Turns UTF-8 into Windows-1251 with a single iconv call, and throws if anything could not be
 * converted.
 */
#include "windows1251.hpp"

#include <iconv.h>

#include <stdexcept>
#include <vector>

namespace bitlab::test {

std::string windows1251(const std::u8string& text)
{
    const iconv_t converter = ::iconv_open("CP1251", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("iconv has no CP1251");
    }
    std::string in(text.begin(), text.end());
    // CP1251 takes one byte per character, so the output is never longer than the input.
    std::vector<char> out(in.size() + 1);
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t converted = ::iconv(converter, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(converter);
    // The descriptor is already closed here, so throwing does not leak it.
    if (converted == static_cast<std::size_t>(-1) || fromLeft != 0) {
        throw std::runtime_error("a character that CP1251 lacks");
    }
    return std::string(out.data(), out.size() - toLeft);
}

}  // namespace bitlab::test
