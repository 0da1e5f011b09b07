// padcipher: the built-in text enciphered by XOR with a pad of random
// letters, the pad in hexadecimal, the enciphered bytes as they are, and
// the text deciphered again.
#include <cstdlib>
#include <ctime>
#include <iostream>

#include "builtin_text.hpp"
#include "console_host.hpp"

char str[200] = BUILTIN_TEXT;
int a[200];
char r[200];

// The parameter is only the function's working variable; it hides the
// global array `r` here, as the pad generator has always been written.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#endif
int generator(int r)
{
    do {
        r = std::rand() % 122 + 1;  // NOLINT(cert-msc30-c,cert-msc50-cpp): the design's pad, drawn by rand
    } while (!((r >= 65 && r <= 90) || (r >= 97 && r <= 122)));
    return r;
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

char padByte(int i)
{
    return static_cast<char>(a[i] & 0xFF);
}

}  // namespace

int main()
{
    std::cout << "\n Original String:\n" << str << std::endl;

    // NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp): seeded with the second, as designed: a lesson, not a secret
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < 200; ++i) {
        a[i] = generator(i);
        r[i] = static_cast<char>(padByte(i) ^ str[i]);
    }

    std::cout << "\n ASCII symbols, presented as hexadecimal numbers;\n";
    for (int i = 0; i < 200; ++i) {
        std::cout << std::hex << a[i] << "  ";
    }

    // Every byte as it is, NUL and control codes included.
    std::cout << "\n Encrypted String:\n";
    for (int i = 0; i < 200; ++i) {
        std::cout << r[i];
    }

    for (int i = 0; i < 200; ++i) {
        r[i] = static_cast<char>(r[i] ^ padByte(i));
    }
    std::cout << "\n\n Recovered String:\n" << r << std::endl;

    // Still in hexadecimal.
    std::cout << console::system("PAUSE") << std::endl;
    return 0;
}
