// slidedemo: 960 shifted left and right by 8, through the shared printer.
#include <iostream>

#include "bit_pattern.hpp"
#include "console_host.hpp"

using console::displayBits;

int main()
{
    // 960 is 1111000000 in binary. Being unsigned, it is filled with zeros from either side when
    // shifted.
    const unsigned number1 = 960;

    std::cout << "The result of left shifting\n";
    displayBits(number1);
    std::cout << "8 bit positions using the left "
              << "shift operator is\n";
    // 960 * 256 = 245760; no set bit leaves the 32-bit word.
    displayBits(number1 << 8);

    std::cout << "\nThe result of right shifting\n";
    displayBits(number1);
    std::cout << "8 bit positions using the right "
              << "shift operator is\n";
    // 960 / 256 = 3, the low bits 11000000 being dropped.
    displayBits(number1 >> 8);

    console::system("pause");
    return 0;
}
