// patterntable: every combination of n bits, in a table held in heap memory
// through a pointer to row pointers, filled by the recursive `binary`,
// typed out and coloured, in Bulgarian (Windows-1251).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <new>

#include "code_page.hpp"
#include "console_host.hpp"

namespace {

using console::cp1251;

constexpr auto kIntroduction = cp1251(u8"\n Програмата моделира вариант на преобразуване от десетичен в двоичен код."
                                      u8"\n Използва се рекурсивна функция binary( ) за преобразуване чрез делене на 2"
                                      u8"\n и отделяне на остатъците (0 или 1)."
                                      u8"\n По въведена от клавиатурата стойност на двоичните битове се определя"
                                      u8"\n броя двоични комбинации и се заделя съответна динамична памет "
                                      u8"\n (приложен е вариант с указател към указатели - **). "
                                      u8"\n На екрана се извежда всяка от стойностите в десетичен и в двоичен код - "
                                      u8"\n с подсказващ текст. "
                                      u8"\n Използвани са цветови ефекти, както и анимация на текста. ");
static_assert(kIntroduction.size == 531);

constexpr auto kTitle = cp1251(u8"Title Програма за преобразуване от десетичен в двоичен код.");
constexpr auto kPrompt = cp1251(u8"\n Въведете n = ");
constexpr auto kHeader = cp1251(u8"\n   Число Двоичен код ");
constexpr auto kCredit = cp1251(u8"\n\t Автор: разработчиците на bitlab, група bitlab, специалност информатика. ");
constexpr auto kInvalid = cp1251(u8"\n Невалиден вход - очаква се цяло число.");
constexpr auto kTooManyBits = cp1251(u8"\n Броят на битовете трябва да е най-много 30.");
constexpr auto kNoMemory = cp1251(u8"\n Таблицата не се побира в паметта на този компютър.");

constexpr int kMostBits = 30;  // 2 to the n must fit in an int

// What the table's allocations take: a row pointer and a row of n ints,
// each row in a heap block with its bookkeeping, per row.
double tableBytes(int n, int r)
{
    const double rowBlock = std::max(32.0, std::ceil((n * 4.0 + 8.0) / 16.0) * 16.0);
    return static_cast<double>(r) * (rowBlock + static_cast<double>(sizeof(int*)));
}

// The memory the program can still take (the free memory, or less where a
// limit of the process leaves less); the table may take half of it, so that
// no allocation fails or gets the program killed.
bool tableFits(int n, int r)
{
    const std::uint64_t available = console::memoryAvailableBytes();
    if (available == 0) {
        return n <= 20;  // the system does not say: a table of at most 100 MB
    }
    return tableBytes(n, r) <= static_cast<double>(available) / 2.0;
}

// The row pointers, then row by row the rows of n ints; nullptr, with
// nothing left allocated, when the memory cannot be had after all.
int** allocateTable(int r, int n)
{
    int** rows = new (std::nothrow) int*[static_cast<std::size_t>(r)];
    if (rows == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < r; ++i) {
        rows[i] = new (std::nothrow) int[static_cast<std::size_t>(n > 0 ? n : 0)];
        if (rows[i] == nullptr) {
            for (int j = 0; j < i; ++j) {
                delete[] rows[j];
            }
            delete[] rows;
            return nullptr;
        }
    }
    return rows;
}

// The end of every run: the table's pause, the colours and the credit line.
void finish()
{
    console::_sleep(5000);
    console::system("color 67");
    std::cout << kCredit.c_str() << std::endl;
    console::system("pause");
}

}  // namespace

// Writes the binary digits of num into row `rows`, the lowest into column
// `cols` and each higher one a column further left. A row of fewer than two
// columns still gets its digits: only the columns that exist are written.
void binary(int** Array, int num, int rows, int cols)
{
    if (cols >= 0) {
        Array[rows][cols] = num % 2;
    }
    num = num / 2;
    if (num <= 1) {
        if (cols - 1 >= 0) {
            Array[rows][cols - 1] = num;
        }
        return;
    }
    binary(Array, num, rows, cols - 1);
}

int main()
{
    char text[532];
    int n = 0;
    int r = 0;

    console::system(kTitle.c_str());
    console::system("chcp 1251");
    console::system("color FA");
    std::memcpy(text, kIntroduction.c_str(), sizeof text);
    for (std::size_t i = 0; i < std::strlen(text); ++i) {
        std::cout << text[i];
        console::_sleep(50);
    }
    console::_sleep(2000);
    console::system("cls");
    console::system("color EC");

    std::cout << kPrompt.c_str();
    if (!(std::cin >> n)) {
        std::cout << kInvalid.c_str() << std::endl;
        finish();
        return 0;
    }
    if (n > kMostBits) {
        std::cout << kTooManyBits.c_str() << std::endl;
        finish();
        return 0;
    }
    r = static_cast<int>(std::pow(2.0, n));
    // Static: the table stays reachable until the process ends.
    static int** Array = nullptr;
    if (tableFits(n, r)) {
        Array = allocateTable(r, n);
    }
    if (Array == nullptr) {
        std::cout << kNoMemory.c_str() << std::endl;
        finish();
        return 0;
    }
    for (int i = 0; i < r; ++i) {
        for (int j = 0; j < n; ++j) {
            Array[i][j] = 0;
        }
    }
    for (int i = 0; i < r; ++i) {
        binary(Array, i, i, n - 1);
    }

    std::cout << kHeader.c_str() << std::endl;
    for (int i = 0; i < r; ++i) {
        std::cout << std::setw(6) << i << ":  ";
        for (int j = 0; j < n; ++j) {
            std::cout << Array[i][j];
        }
        console::_sleep(200);
        std::cout << std::endl;
    }
    finish();
    return 0;
}
