/*
 * Prints the bits from the top down: the mask stays on bit 31 while value shifts left, so each bit
 * passes under it once.
 */
#include "bit_pattern.hpp"

#include <iomanip>
#include <iostream>

namespace console {

void displayBits(unsigned value)
{
    const int SHIFT = 31;
    const unsigned MASK = 1u << SHIFT;

    std::cout << std::setw(10) << value << " = ";
    for (unsigned i = 1; i <= 32; ++i) {
        std::cout << ((value & MASK) != 0 ? '1' : '0');
        value <<= 1;
        if (i % 8 == 0) {
            std::cout << ' ';
        }
    }
    std::cout << std::endl;
}

}  // namespace console
