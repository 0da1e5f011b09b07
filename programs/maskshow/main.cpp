// maskshow: the bits of an unsigned integer, written one at a time behind a
// moving mask, 100 ms apart.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"
#include "stream_input.hpp"

// Not the shared printer: this one shows its SHIFT and MASK first and
// moves the mask instead of the value.
void displayBits(unsigned value)
{
    const int SHIFT = 31;
    unsigned MASK = 1u << SHIFT;

    std::cout << "\n The value of SHIFT is: " << SHIFT << std::endl;
    std::cout << " The value of MASK is: " << MASK << " = 10000000 00000000 00000000 000000000 " << std::endl;
    std::cout << "\n The binary presentation of " << value << " = ";
    for (unsigned i = 1; i <= 32; ++i) {
        std::cout << ((MASK & value) != 0 ? '1' : '0');
        console::Sleep(100);
        MASK >>= 1;
        if (i % 8 == 0) {
            std::cout << ' ';
        }
    }
    std::cout << std::endl;
}

int main()
{
    std::uint32_t inputValue = 0;

    std::cout << "Enter an unsigned integer: ";
    if (bitlab::readUnsigned32(std::cin, inputValue)) {
        displayBits(inputValue);
    } else {
        std::cout << "That is not an unsigned integer from 0 to 4294967295." << std::endl;
    }
    console::system("pause");
    return 0;
}
