// opguide: the operators ! ~ % << >> & ^ | applied to an entered number and
// shift count, explained in transliterated Bulgarian.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"

namespace {

// A failed read ends the run as it normally ends, after this line.
void reportInvalidInput()
{
    std::cout << "\n  Newaliden whod - ochakwa se cqlo chislo." << std::endl;
}

}  // namespace

int main()
{
    std::int32_t d = 0;
    std::int32_t a = 0;
    std::int32_t c = 0;
    char b = 0;

    std::cout << "\n  Programata iliustrira dejstwieto na otdelni operatori "
              << " za pobitowi operacii \n";
    std::cout << "\n  Simwolyt '!' e znak za otricanie - wrysha samo stojnosti 0 ili 1.\n";
    std::cout << "  Simwolyt '~' e znak za dopylnenie - obrysha znachenieto na bitowe\n";
    std::cout << "  Simwolyt '%' e znak za modul - ostatyk ot celochisleno delene.\n";
    std::cout << "  Izmestwane nalqwo d=8<<2 e rawnostojno na proizwedenieto 8*2*2 .\n";
    std::cout << "  Izmestwane nadqsno d=128>>2 e rawnostojno na "
              << "celochisleno delene (8/2)/2 .\n";

    std::cout << "\n  Wywedete chislo [22..222]: ";
    if (!(std::cin >> d)) {
        reportInvalidInput();
        console::system("pause");
        return 0;
    }
    std::cout << "  S kolko pozicii da premestq chisloto [1..7]: ";
    if (!(std::cin >> a)) {
        reportInvalidInput();
        console::system("pause");
        return 0;
    }

    // The 32-bit value shifted by the count modulo 32: the left shift keeps
    // the low 32 bits, the right shift copies the sign bit.
    c = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) << (a & 31));
    std::cout << "  Wsqko premestwane nalqwo e umnovenie po 2: " << c << std::endl;
    c = d >> (a & 31);
    std::cout << "  Wsqko premestwane nadqsno e delene na 2: " << c << std::endl;
    c = !d;  // NOLINT(readability-implicit-bool-conversion): the ! operator on a number is what it shows
    std::cout << "  Reulztat ot opreaciq ! " << d << "  = " << c << std::endl;
    c = d % 10;
    std::cout << "  Reulztat ot opreaciq " << d << " % 10  = " << c << std::endl;
    c = ~d;
    b = static_cast<char>(c & 0xFF);
    std::cout << "  Stojnostta na dopylwane e: " << c << ", a symwolyt e: " << b << std::endl;

    std::cout << "  Rezultat ot dejstwie na pobitowite operacii AND &, XOR ^, OR |\n";
    c = a & d;
    std::cout << "  operaciq " << d << "&" << a << " = " << c << std::endl;
    c = a ^ d;
    std::cout << "  operaciq " << d << "^" << a << " = " << c << std::endl;
    c = a | d;
    std::cout << "  operaciq " << d << "|" << a << " = " << c << std::endl;

    console::system("pause");
    return 0;
}
