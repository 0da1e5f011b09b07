// reflectkey: reflect without the hexadecimal column and the delays; a key
// wait after every row instead.
#include <iomanip>
#include <iostream>

#include "console_host.hpp"
#include "gray_code.hpp"

int main()
{
    int b = 0;

    if (!askNumber(b)) {
        return 0;
    }
    std::cout << "\n Number    Binary code        Gray code \n";

    for (int i = 0; i <= b; ++i) {
        std::cout << std::setw(6) << i << "  ";
        binout(i);
        std::cout << "  ";
        binout(gray(i));
        std::cout << std::endl;
        if ((i & 15) == 0) {
            std::cout << "\t Press key for more \n";
        }
        console::_getch();
    }
    return 0;
}
