// logicdemo: the bitwise AND, inclusive OR, exclusive OR and complement
// operators on fixed operands, every number through the shared printer.
#include <iostream>

#include "bit_pattern.hpp"
#include "console_host.hpp"

using console::displayBits;

int main()
{
    // Above 2147483647, so bit 31 is set; the number is also odd, so the AND with 1 leaves 1.
    unsigned number1 = 2179876355u;
    unsigned mask = 1;
    std::cout << "The result of combining the following\n";
    displayBits(number1);
    displayBits(mask);
    std::cout << "using the bitwise AND operator & is\n";
    displayBits(number1 & mask);

    number1 = 15;
    unsigned setBits = 241;
    std::cout << "\nThe result of combining the following\n";
    displayBits(number1);
    displayBits(setBits);
    std::cout << "using the bitwise inclusive OR operator | is\n";
    // 00001111 | 11110001 is 11111111, or 255: bit 0, set in both, counts once, where a sum would
    // give 256.
    displayBits(number1 | setBits);

    number1 = 139;
    unsigned number2 = 199;
    std::cout << "\nThe result of combining the following\n";
    displayBits(number1);
    displayBits(number2);
    std::cout << "using the bitwise exclusive OR operator ^ is\n";
    // 10001011 ^ 11000111 is 01001100, or 76: bits set in both operands drop out.
    displayBits(number1 ^ number2);

    number1 = 21845;
    std::cout << "\nThe one's complement of\n";
    displayBits(number1);
    std::cout << "is" << std::endl;
    // 21845 is 0x5555, so its low half turns into 0xAAAA and the zero upper bits become ones.
    displayBits(~number1);

    console::system("pause");
    return 0;
}
