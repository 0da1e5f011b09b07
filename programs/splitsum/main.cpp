// splitsum: the powers of two whose sum is an entered number from 0..255,
// in transliterated Bulgarian, until the answer is not 'y'.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"

// The set bits of N, lowest first: subtracting a power clears exactly its
// bit, so the loop ends right after the highest one.
void stepeni(int fl)
{
    int x = 1;
    for (int i = 0; i < fl; ++i) {
        if (((fl >> i) & 1) != 0) {
            std::cout << "2^" << i << " = " << x << std::endl;
            fl -= x;
        }
        x <<= 1;
    }
}

int main()
{
    int a = 0;
    char ose = 0;

    std::cout << " Imate estestweno chilso N ot interwala [0..255].\n";
    std::cout << " Da se systwai programa, chrez koqto se izwevdat wsichki\n";
    std::cout << "stepeni na 2, chiqto suma formira chisloto N.\n";
    std::cout << "\n Pirmer: Whod: 45  Izhod: 1 4 8 32 \n";

    bool readFailed = false;
    do {
        do {
            std::cout << "\n Wywedete chislo ot interwala [0..255]: ";
            readFailed = !(std::cin >> a);
        } while (!readFailed && (a > 255 || a < 0));
        if (readFailed) {
            break;
        }
        std::cout << "\n Wywedenoto chislo se predstawq kato suma ot: " << std::endl;
        stepeni(a);
        std::cout << "\n She wywevdate li drugi chisla <y/n>: ";
        readFailed = !(std::cin >> ose);
    } while (!readFailed && ose == 'y');

    if (readFailed) {
        std::cout << "\n Newaliden whod - programata prikliuchwa." << std::endl;
    }
    console::system("pause");
    return 0;
}
