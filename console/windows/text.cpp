// Text on the console: the code pages, and standard output shown the way
// the console shows Windows-1251 and 866 bytes, whatever the C runtime's
// locale.
//
// In: when standard input is the console, what is typed there arrives as
// Windows-1251 bytes (the console's input code page is set to 1251), as on
// the POSIX terminal; redirected input is read unchanged.
// Out: when standard output is the console, std::cout writes through the
// console's wide-character interface, each byte converted from the active
// code page (866 until the program switches to 1251) by the layer's own
// tables, control bytes as the console's glyphs; it writes at once, after
// whatever printf left in the C runtime's buffer, so the two keep their
// order. Redirected output gets every byte unchanged.
// restore.cpp gives both code pages back at the end.
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "../host_backend.hpp"
#include "code_page.hpp"
#include "console.hpp"

namespace console::windows {
namespace {

constexpr UINT kTypedCodePage = 1251;
unsigned activeCodePage = 866;

class ConsoleWriteBuf : public std::streambuf {
public:
    explicit ConsoleWriteBuf(HANDLE out) : out_(out) {}

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return write(&byte, 1) ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override { return write(s, n) ? n : 0; }

private:
    bool write(const char* bytes, std::streamsize count)
    {
        std::fflush(stdout);  // what printf wrote before comes first
        std::wstring text;
        text.reserve(static_cast<std::size_t>(count));
        for (std::streamsize i = 0; i < count; ++i) {
            text += static_cast<wchar_t>(shownByConsole(static_cast<unsigned char>(bytes[i]), activeCodePage));
        }
        DWORD written = 0;
        return WriteConsoleW(out_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    }

    HANDLE out_;
};

// Before main: the streams are in place before any output.
struct StartUp {
    StartUp()
    {
        rememberConsole();
        if (isConsole(GetStdHandle(STD_INPUT_HANDLE))) {
            SetConsoleCP(kTypedCodePage);
        }
        if (HANDLE out = screen()) {
            static ConsoleWriteBuf shownOnConsole(out);  // never destroyed before the last flush
            std::cout.rdbuf(&shownOnConsole);
        }
    }
};
const StartUp startUp;

}  // namespace
}  // namespace console::windows

namespace console::backend {

// As the command interpreter's chcp: the output and the input code page.
void setCodePage(unsigned codePage)
{
    windows::activeCodePage = codePage;
    ::SetConsoleOutputCP(codePage);
    if (windows::isConsole(GetStdHandle(STD_INPUT_HANDLE))) {
        ::SetConsoleCP(codePage);
    }
}

}  // namespace console::backend
