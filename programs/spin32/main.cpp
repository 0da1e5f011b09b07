// spin32: an entered 32-bit number rotated left or right one bit at a time,
// shown in decimal and in bits after every rotation, until the answer is N.
// The exit status is the code of the last key pressed.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"
#include "messages.hpp"
#include "stream_input.hpp"

// x in decimal, " = ", its 32 bits in groups of eight, each group followed
// by a blank; no line end.
void show_binary32(unsigned int x)
{
    std::cout << x << " = ";
    for (int counter = 1; counter <= 32; ++counter) {
        std::cout << ((x & 0x80000000u) != 0 ? '1' : '0');
        x <<= 1;
        if (counter % 8 == 0) {
            std::cout << ' ';
        }
    }
}

void rol32(unsigned int* p)
{
    const unsigned int b = (*p & 0x80000000u) != 0 ? 1u : 0u;
    *p = *p << 1;
    *p = *p | b;
    std::cout << " Binary code after left rotation: \n";
    show_binary32(*p);
}

void ror32(unsigned int* p)
{
    const unsigned int b = *p & 1u;
    *p = *p >> 1;
    *p = *p | (b << 31);
    std::cout << " Binary code after right rotation: \n";
    show_binary32(*p);
}

int main()
{
    std::uint32_t n = 0;
    std::int32_t direction = 0;
    char answer = 0;

    std::cout << "\n Please enter a integer number: ";
    bool readFailed = !bitlab::readUnsigned32AnyBase(std::cin, n);
    if (!readFailed) {
        std::cout << "\n Binary code of entering number: \n";
        show_binary32(n);
        for (;;) {
            std::cout << "\n\n For left rotation enter 0, for right enter 1: ";
            if (!bitlab::readInt32AnyBase(std::cin, direction)) {
                readFailed = true;
                break;
            }
            if (direction != 0) {
                ror32(&n);
            } else {
                rol32(&n);
            }
            std::cout << "\n\n Do you wish to continue? Enter Y/N: ";
            if (!(std::cin >> answer)) {
                readFailed = true;
                break;
            }
            if (bitlab::answersNo(answer)) {
                break;
            }
        }
    }
    if (readFailed) {
        std::cout << "\n " << console::message("Invalid input: the program ends.") << std::endl;
    }
    return console::_getch();
}
