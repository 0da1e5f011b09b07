// divsteps: an entered number in hexadecimal and in binary, the binary
// digits found by successive division, paced and coloured, in Bulgarian
// (Windows-1251).
#include <cstdint>
#include <iostream>

#include "code_page.hpp"
#include "console_host.hpp"

namespace {

using console::cp1251;

constexpr auto kTitle = cp1251(u8"title Програма за преобразуване на цяло десетично число в двоично.");
constexpr auto kHeading1 = cp1251(u8"\n   Вариант на C++ програма за преобразуване от десетичен ");
constexpr auto kHeading2 = cp1251(u8"\n в двоичен код чрез последователно делене и отделяне на остатъците. ");
constexpr auto kPrompt = cp1251(u8"\n\n Въведете десетично число - до 9 цифри: ");
constexpr auto kStep = cp1251(u8"\n Стъпка ");
constexpr auto kDivisor = cp1251(u8", делител = ");
constexpr auto kNumber = cp1251(u8"\n\n Числото: ");
constexpr auto kInHex = cp1251(u8" в шестнадесетичен код е: ");
constexpr auto kNumberAgain = cp1251(u8"\n Числото: ");
constexpr auto kInBinary = cp1251(u8" в двоичен код е: ");
constexpr auto kQuestion = cp1251(u8"\n\n Желаете ли да продължите? Въведете Y/N: ");
constexpr auto kInvalid = cp1251(u8"\n\n Невалиден вход - очаква се цяло число.");

}  // namespace

int main()
{
    std::int32_t num = 0;
    // 64 bits, so that the power above a number of 2^30 or more exists and
    // every 32-bit number converts exactly.
    std::int64_t place = 1;
    int i = 0;
    char ask = 0;

    console::SetConsoleOutputCP(1251);
    console::system(kTitle.c_str());
    const console::HANDLE h = console::GetStdHandle(console::STD_OUTPUT_HANDLE);

    do {
        console::system("cls");
        console::SetConsoleTextAttribute(h, 12);
        std::cout << kHeading1.c_str() << kHeading2.c_str();
        console::SetConsoleTextAttribute(h, 14);
        std::cout << kPrompt.c_str();
        if (!(std::cin >> num)) {
            std::cout << kInvalid.c_str();
            break;
        }

        place = 1;
        i = 0;
        while (place <= num) {
            std::cout << kStep.c_str() << i << kDivisor.c_str() << place;
            console::Sleep(500);
            place *= 2;
            ++i;
        }

        std::cout << kNumber.c_str() << num << kInHex.c_str() << std::hex << num;
        std::cout << kNumberAgain.c_str() << std::dec << num << kInBinary.c_str();

        // The digits of 0 are the one digit 0; those of a negative number
        // are the 32 of its two's complement, the pattern that its
        // hexadecimal form shows. Each is found by the same division.
        place /= 2;
        if (num == 0) {
            place = 1;
        }
        if (num < 0) {
            place = std::int64_t{1} << 31;
        }
        std::uint32_t rest = static_cast<std::uint32_t>(num);
        while (place > 0) {
            std::cout << rest / static_cast<std::uint32_t>(place);
            console::_sleep(200);
            rest = rest % static_cast<std::uint32_t>(place);
            place /= 2;
        }

        std::cout << kQuestion.c_str();
        if (!(std::cin >> ask)) {
            break;  // the end of input answers as N does
        }
    } while (ask == 'y' || ask == 'Y');

    std::cout << std::endl;
    console::SetConsoleTextAttribute(h, 15);
    std::cout << "\n\t Author: the bitlab developers, student number none, group bitlab, 20 December 2026 \n";
    console::_sleep(3000);
    console::system("pause");
    return 0;
}
