// maskshow: the bits of an unsigned integer, written one at a time behind a
// moving mask, 100 ms apart.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"
#include "messages.hpp"
#include "stream_input.hpp"

namespace {

// The two lines and the empty line that open the display: the same for
// every input, a number read or not.
void writeShiftAndMask(int SHIFT, unsigned MASK)
{
    std::cout << "\n The value of SHIFT is: " << SHIFT << std::endl;
    std::cout << " The value of MASK is: " << MASK << " = 10000000 00000000 00000000 000000000 " << std::endl;
    std::cout << "\n";
}

}  // namespace

// Not the shared printer: this one shows its SHIFT and MASK first and
// moves the mask instead of the value.
void displayBits(unsigned value)
{
    const int SHIFT = 31;
    unsigned MASK = 1u << SHIFT;

    writeShiftAndMask(SHIFT, MASK);
    std::cout << " The binary presentation of " << value << " = ";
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

// After a failed read the display opens as always; what went wrong stands
// where the binary presentation would.
void displayFailedRead()
{
    const int SHIFT = 31;
    writeShiftAndMask(SHIFT, 1u << SHIFT);
    std::cout << " " << console::message("That is not an unsigned integer from 0 to 4294967295.") << std::endl;
}

int main()
{
    std::uint32_t inputValue = 0;

    std::cout << "Enter an unsigned integer: ";
    if (bitlab::readUnsigned32(std::cin, inputValue)) {
        displayBits(inputValue);
    } else {
        displayFailedRead();
    }
    console::system("pause");
    return 0;
}
