// showword: reads an unsigned integer and shows it with its 32 bits.
#include <cstdint>
#include <iostream>

#include "bit_pattern.hpp"
#include "console_host.hpp"
#include "messages.hpp"
#include "stream_input.hpp"

using console::displayBits;

int main()
{
    std::uint32_t inputValue = 0;

    std::cout << "Enter an unsigned integer: ";
    if (bitlab::readUnsigned32(std::cin, inputValue)) {
        displayBits(inputValue);
    } else {
        std::cout << console::message("That is not an unsigned integer from 0 to 4294967295.") << std::endl;
    }
    console::system("pause");
    return 0;
}
