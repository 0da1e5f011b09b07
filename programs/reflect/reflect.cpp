// reflect: an entered number in binary and Gray code, then the table from 0
// up to it with the hexadecimal column, one row a second and a key wait
// every sixteen rows.
#include <iomanip>
#include <iostream>

#include "console_host.hpp"
#include "gray_code.hpp"

int main()
{
    int b = 0;

    if (!askNumber(b)) {
        console::_getch();
        return 0;
    }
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
