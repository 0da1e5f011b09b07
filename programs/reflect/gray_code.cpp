#include "gray_code.hpp"
#include "messages.hpp"

#include <iostream>
#include <limits>

int gray(int b)
{
    // Neighbouring values differ in one bit: 3 (011) gives 010 and 4 (100) gives 110.
    return b ^ (b >> 1);
}

void binout(int b)
{
    // Numbers from 65536 up lose their higher bits here.
    for (int i = 15; i >= 0; --i) {
        std::cout << ((b >> i) & 1);
        if ((i & 7) == 0) {
            std::cout << ' ';
        }
    }
}

bool askNumber(int& b)
{
    std::cout << "\n  Please enter a 2-digit integer number: ";
    if (!(std::cin >> b)) {
        std::cout << "\n " << console::message("That is not a whole number from -2147483648 to 2147483647.")
                  << std::endl;
        return false;
    }
    std::cout << "\n Binary code = ";
    binout(b);
    std::cout << "\n Gray code =   ";
    binout(gray(b));
    std::cout << std::endl;
    if (b == std::numeric_limits<int>::max()) {
        std::cout << "\n " << console::message("The table goes up to 2147483646 at most.") << std::endl;
        return false;
    }
    std::cout << "\n This number is the last in next table: \n";
    std::cout << "\n Now you will see a table of convertion!\n";
    return true;
}
