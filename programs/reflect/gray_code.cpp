#include "gray_code.hpp"

#include <iostream>

int gray(int b)
{
    return b ^ (b >> 1);
}

void binout(int b)
{
    for (int i = 15; i >= 0; --i) {
        std::cout << ((b >> i) & 1);
        if ((i & 7) == 0) {
            std::cout << ' ';
        }
    }
}
