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
// Output that cannot be written (a full disk, a closed handle) ends the
// program with kExitOutputFailed and one line on standard error, at the
// next flush (before any console operation, and at the end).
// The console gives both code pages back at the end (device.cpp).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "../glyphs.hpp"
#include "../host_backend.hpp"
#include "console_host.hpp"
#include "device.hpp"

namespace console::windows {
namespace {

constexpr UINT kTypedCodePage = 1251;
constinit unsigned activeCodePage = 866;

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
        ::DWORD written = 0;
        return ::WriteConsoleW(out_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    }

    HANDLE out_;
};

// The program's name, as the system started it: its file name without the
// folder and ".exe".
std::string programName()
{
    char path[MAX_PATH];
    const ::DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path, length < MAX_PATH ? length : 0);
    name = name.substr(name.find_last_of("\\/") + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The line on standard error, the console given back, and the end, without
// a further flush of the output that failed.
[[noreturn]] void endOnFailedOutput(int error)
{
    const std::string line = programName() + ": cannot write the output: " + std::strerror(error) + "\n";
    ::DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    giveBackConsole();
    std::_Exit(kExitOutputFailed);
}

}  // namespace

// Before any output.
void startText()
{
    if (isConsole(::GetStdHandle(STD_INPUT_HANDLE))) {
        ::SetConsoleCP(kTypedCodePage);
    }
    if (HANDLE out = screen()) {
        static ConsoleWriteBuf shownOnConsole(out);  // never destroyed before the last flush
        std::cout.rdbuf(&shownOnConsole);
    }
}

}  // namespace console::windows

namespace console::backend {

void flushOutput()
{
    errno = 0;
    std::cout.flush();
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout;
    if (failed) {
        windows::endOnFailedOutput(errno != 0 ? errno : EIO);
    }
    std::fflush(stderr);
}

// As the command interpreter's chcp: the output and the input code page.
void setCodePage(unsigned codePage)
{
    windows::activeCodePage = codePage;
    ::SetConsoleOutputCP(codePage);
    if (windows::isConsole(::GetStdHandle(STD_INPUT_HANDLE))) {
        ::SetConsoleCP(codePage);
    }
}

}  // namespace console::backend
