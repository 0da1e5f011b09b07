// assignguide: the compound assignment operators on two entered numbers,
// in transliterated Bulgarian. Each printer works on a copy of a with the
// operator it shows; sums, differences, products and left shifts wrap
// modulo 2 to the 32nd, shift counts are taken modulo 32.
#include <cstdint>
#include <iostream>

#include "console_host.hpp"

void suma(int a, int b)
{
    std::uint32_t x = static_cast<std::uint32_t>(a);
    x += static_cast<std::uint32_t>(b);
    std::cout << " Suma a+b = " << static_cast<std::int32_t>(x) << std::endl;
    std::cout << " Chrez razdelitelen oprator Suma a+b = " << static_cast<std::int32_t>(x) << std::endl;
}

void razlika(int a, int b)
{
    std::uint32_t x = static_cast<std::uint32_t>(a);
    x -= static_cast<std::uint32_t>(b);
    std::cout << " Razlika a-b = " << static_cast<std::int32_t>(x) << std::endl;
}

void proizwedenie(int a, int b)
{
    std::uint32_t x = static_cast<std::uint32_t>(a);
    x *= static_cast<std::uint32_t>(b);
    std::cout << " Proizwedenie a*b = " << static_cast<std::int32_t>(x) << std::endl;
}

// The caller makes sure that a / b exists.
void cql_ostayk(int a, int b)
{
    int x = a;
    x %= b;
    std::cout << " Celochislen ostatyk a%b = " << x << std::endl;
}

void cqlo_chastno(int a, int b)
{
    int x = a;
    x /= b;
    std::cout << " Celochisleno chastno a/b = " << x << std::endl;
}

// Named as the design names it: it prints the right shift.
void shift_left(int a, int b)
{
    int x = a;
    x >>= (b & 31);
    std::cout << " Premestwane nadqsno a>>b (delene na b na stepen 2): " << x << std::endl;
}

// Named as the design names it: it prints the left shift.
void shift_right(int a, int b)
{
    std::uint32_t x = static_cast<std::uint32_t>(a);
    x <<= (b & 31);
    std::cout << " Premestwane nalqwo a<<b (umnovenie po b na stepen 2): " << static_cast<std::int32_t>(x) << std::endl;
}

void operatori_Bool(int a, int b)
{
    int x = a;
    x &= b;
    std::cout << " Pobitow AND - a&b: " << x << std::endl;
    x = a;
    x ^= b;
    std::cout << " Pobitow XOR - a^b: " << x << std::endl;
    x = a;
    x |= b;
    std::cout << " Pobitow OR - a|b: " << x << std::endl;
}

namespace {

// Why a / b does not exist, or nullptr when it does.
const char* divisionProblem(int a, int b)
{
    if (b == 0) {
        return " Delenie na 0 e newyzmovno - programata prikliuchwa.";
    }
    if (a == INT32_MIN && b == -1) {
        return " Chastnoto ne se pobira w 32 bita - programata prikliuchwa.";
    }
    return nullptr;
}

}  // namespace

int main()
{
    int a = 0;
    int b = 0;

    std::cout << "\n Imate dwe estestweni chisla a, b ot interwala [1..101]. \n";
    std::cout << " Da se systawi programa, chrez koqto se wywevdat a, b i se\n";
    std::cout << "izwevda rezultat ot slednite dejstwiq:\n";
    std::cout << " +=  -=  *=  /=  %=  >>=  <<=  &=  ^=  |=   \n";
    std::cout << " Primer: Whod: 54, 3 Izhod: 57; 57; 51; 162; 0; 18; 6; 432; 2; 53; 55 \n";

    std::cout << "\n Wywedete stojnost a: ";
    const bool readA = static_cast<bool>(std::cin >> a);
    if (readA) {
        std::cout << " Wywedete stojnost b: ";
    }
    if (!readA || !(std::cin >> b)) {
        std::cout << "\n Newaliden whod - ochakwa se cqlo chislo." << std::endl;
        console::system("pause");
        return 0;
    }

    suma(a, b);
    razlika(a, b);
    proizwedenie(a, b);
    if (const char* problem = divisionProblem(a, b)) {
        std::cout << problem << std::endl;
        console::system("pause");
        return 0;
    }
    cql_ostayk(a, b);
    cqlo_chastno(a, b);
    shift_left(a, b);
    shift_right(a, b);
    operatori_Bool(a, b);

    console::system("pause");
    return 0;
}
