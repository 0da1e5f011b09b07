// wordpack and shortpack: a built-in text packed into 32-bit words, four
// characters a word with the first in the most significant byte, shown in
// hexadecimal and unpacked again. shortpack (built with SHORTPACK) packs
// "ABBAbaba" into three words and does not print the pause's result.
#include <cstddef>
#include <cstdint>
#include <iostream>

#include "builtin_text.hpp"
#include "console_host.hpp"

#ifdef SHORTPACK
char str[12] = "ABBAbaba";
std::uint32_t a[3];
char r[12];
#else
char str[200] = BUILTIN_TEXT;
std::uint32_t a[50];
char r[200];
#endif

namespace {

constexpr std::size_t W = sizeof str / 4;

std::uint32_t byteAt(std::size_t index)
{
    return static_cast<unsigned char>(str[index]);
}

}  // namespace

int main()
{
    std::cout << "\n Original String:\n" << str << std::endl;

    for (std::size_t i = 0; i < W; ++i) {
        a[i] = byteAt(4 * i) << 24 | byteAt(4 * i + 1) << 16 | byteAt(4 * i + 2) << 8 | byteAt(4 * i + 3);
    }

    std::cout << "\n Encrypted string, presented as hexadecimal numbers;\n";
    for (std::size_t i = 0; i < W; ++i) {
        std::cout << std::hex << a[i] << "  ";
        if (i % 4 == 3) {
            std::cout << std::endl;
        }
    }

    for (std::size_t i = 0; i < W; ++i) {
        r[4 * i] = static_cast<char>((a[i] >> 24) & 0xFFu);
        r[4 * i + 1] = static_cast<char>((a[i] >> 16) & 0xFFu);
        r[4 * i + 2] = static_cast<char>((a[i] >> 8) & 0xFFu);
        r[4 * i + 3] = static_cast<char>(a[i] & 0xFFu);
    }
    std::cout << "\n\n Recovered String:\n" << r << std::endl;

#ifdef SHORTPACK
    console::system("PAUSE");
#else
    // Still in hexadecimal.
    std::cout << console::system("PAUSE") << std::endl;
#endif
    return 0;
}
