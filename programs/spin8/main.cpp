// spin8: an entered byte rotated left or right one bit at a time, its eight
// bits shown after every rotation, until the answer is N.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"
#include "messages.hpp"
#include "stream_input.hpp"

// Bits 7 to 0 as the integers 0 and 1; higher bits are never shown.
void show_binary(unsigned int n)
{
    for (unsigned int i = 128; i > 0; i >>= 1) {
        std::cout << ((n & i) != 0 ? 1 : 0);
    }
}

// n is not masked to eight bits: the old bit 7 goes into bit 0 and stays in
// bit 8 too, where the matching right rotation finds it again in bit 0.
void rol(unsigned int* ch)
{
    const unsigned int hbit = (*ch >> 7) & 1u;
    *ch = *ch << 1;
    *ch = *ch | hbit;
    std::cout << "    Binary code after left rotation:";
    show_binary(*ch);
}

void ror(unsigned int* ch)
{
    const unsigned int lbit = *ch & 1u;
    *ch = *ch >> 1;
    *ch = *ch | (lbit << 7);
    std::cout << "   Binary code after right rotation:";
    show_binary(*ch);
}

int main()
{
    std::uint32_t n = 0;
    std::int32_t r = 0;
    char otg = 0;

    std::cout << "\n Please enter a integer number n from 0 to 255: ";
    bool readFailed = !bitlab::readUnsigned32(std::cin, n);
    if (!readFailed) {
        std::cout << "\n Binary code of entering number:";
        show_binary(n);
        for (;;) {
            std::cout << "\n For left rotation enter 0, for right enter 1: ";
            if (!(std::cin >> r)) {
                readFailed = true;
                break;
            }
            if (r != 0) {
                ror(&n);
            } else {
                rol(&n);
            }
            std::cout << "\n Do you wish to continue? Enter Y/N: ";
            if (!(std::cin >> otg)) {
                readFailed = true;
                break;
            }
            if (bitlab::answersNo(otg)) {
                break;
            }
        }
    }
    if (readFailed) {
        std::cout << "\n " << console::message("Invalid input: the program ends.") << std::endl;
    }
    console::_getch();
    return 0;
}
