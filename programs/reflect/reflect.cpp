// reflect: an entered number in binary and Gray code, then the table from 0
// up to it with the hexadecimal column, one row a second and a key wait
// every sixteen rows.
#include <iomanip>
#include <iostream>
#include <limits>

#include "console_host.hpp"
#include "gray_code.hpp"

int main()
{
    int b = 0;

    std::cout << "\n  Please enter a 2-digit integer number: ";
    if (!(std::cin >> b)) {
        std::cout << "\n That is not a whole number." << std::endl;
        console::_getch();
        return 0;
    }
    std::cout << "\n Binary code = ";
    binout(b);
    std::cout << "\n Gray code =   ";
    binout(gray(b));
    std::cout << std::endl;
    if (b == std::numeric_limits<int>::max()) {
        // The row counter could never pass it: the table would not end.
        std::cout << "\n The table goes up to 2147483646 at most." << std::endl;
        console::_getch();
        return 0;
    }
    std::cout << "\n This number is the last in next table: \n";
    std::cout << "\n Now you will see a table of convertion!\n";
    std::cout << "\n Number    Binary code        Gray code       Hex code\n";

    for (int i = 0; i <= b; ++i) {
        std::cout << std::setw(6) << std::dec << i << "  ";
        binout(i);
        std::cout << "  ";
        binout(gray(i));
        std::cout << std::setw(3) << std::hex << i << std::endl;
        if ((i & 15) == 0) {
            std::cout << "\t Press key for more \n";
            console::_getch();
        }
        console::Sleep(1000);
    }
    console::_getch();
    return 0;
}
