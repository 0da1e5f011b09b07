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
// tables, control bytes as the console's glyphs. A console is slow per
// call, so the stream holds its text until a line ends, the stream is
// flushed (endl, a read of std::cin) or a console operation comes (the
// front flushes first), and writes it in one call. printf and the rest of
// C stdio write to the console at once: whatever the stream holds goes
// first, so the two keep their order. (MinGW-w64's link wraps C stdio's
// output functions for that, console/CMakeLists.txt; a build without the
// wraps, MSVC's, writes the stream's text at every insertion instead.)
// Redirected output gets every byte unchanged.
// Output that cannot be written (a full disk, a closed handle) ends the
// program by the front's rule (endForFailedOutput).
// The console gives both code pages back at the end (device.cpp).
#include <cerrno>
#include <cstdarg>
#include <cstdio>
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

#if defined(BITLAB_STDIO_WRAPPED)
constexpr bool kHoldsALine = true;
#else
constexpr bool kHoldsALine = false;
#endif

// The whole of `text` on the console, however many calls it takes.
bool writeWhole(HANDLE out, const std::wstring& text)
{
    const wchar_t* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const auto chunk = static_cast<DWORD>(left < 16384 ? left : 16384);
        ::DWORD written = 0;
        if (::WriteConsoleW(out, at, chunk, &written, nullptr) == FALSE || written == 0) {
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

class ConsoleWriteBuf : public std::streambuf {
public:
    explicit ConsoleWriteBuf(HANDLE out) : out_(out) { setp(held_, held_ + sizeof held_); }

    // Writes what the stream holds, after whatever printf left in the C
    // runtime's buffer; a failed write ends the program.
    void writeHeld()
    {
        if (std::fflush(stdout) != 0) {
            backend::endForFailedOutput(errno != 0 ? errno : EIO);
        }
        if (pptr() == pbase()) {
            return;
        }
        std::wstring text;
        text.reserve(static_cast<std::size_t>(pptr() - pbase()));
        for (const char* c = pbase(); c != pptr(); ++c) {
            text += static_cast<wchar_t>(shownByConsole(static_cast<unsigned char>(*c), activeCodePage));
        }
        setp(held_, held_ + sizeof held_);
        if (!writeWhole(out_, text)) {
            backend::endForFailedOutput(EIO);
        }
    }

protected:
    int_type overflow(int_type c) override
    {
        writeHeld();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        const std::streamsize put = std::streambuf::xsputn(s, n);
        if (!kHoldsALine || std::memchr(s, '\n', static_cast<std::size_t>(n)) != nullptr) {
            writeHeld();
        }
        return put;
    }
    int sync() override
    {
        writeHeld();
        return 0;
    }

private:
    HANDLE out_;
    char held_[4096];
};

// The stream's buffer on the console; nullptr when output is redirected.
constinit ConsoleWriteBuf* shownOnConsole = nullptr;

}  // namespace

// Before any output.
void startText()
{
    if (isConsole(::GetStdHandle(STD_INPUT_HANDLE))) {
        ::SetConsoleCP(kTypedCodePage);
    }
    if (HANDLE out = screen()) {
        // Never destroyed, as the terminal backend's buffer: the iostreams'
        // last flush at exit comes after every static destructor of ours
        // (a static here would be gone by then), and writes through it.
        shownOnConsole = new ConsoleWriteBuf(out);
        std::cout.rdbuf(shownOnConsole);
    }
}

}  // namespace console::windows

namespace console {

void lendTerminal()
{
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    if (windows::isConsole(in)) {
        ::FlushConsoleInputBuffer(in);
    }
}

}  // namespace console

// C stdio's output functions, as the link wraps them: what the stream holds
// is written before anything goes to standard output.
#if defined(BITLAB_STDIO_WRAPPED)
namespace {

void streamFirst(FILE* stream)
{
    if (stream == stdout && console::windows::shownOnConsole != nullptr) {
        console::windows::shownOnConsole->writeHeld();
    }
}

}  // namespace

// The linker's --wrap gives these names: __wrap_F is called for F, and
// __real_F is F itself.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
int __real___mingw_vfprintf(FILE* stream, const char* format, va_list arguments);
int __real_fputs(const char* text, FILE* stream);
int __real_fputc(int c, FILE* stream);
int __real_putc(int c, FILE* stream);
int __real_puts(const char* text);
int __real_putchar(int c);
size_t __real_fwrite(const void* bytes, size_t size, size_t count, FILE* stream);

int __wrap___mingw_vfprintf(FILE* stream, const char* format, va_list arguments)
{
    streamFirst(stream);
    return __real___mingw_vfprintf(stream, format, arguments);
}
int __wrap_fputs(const char* text, FILE* stream)
{
    streamFirst(stream);
    return __real_fputs(text, stream);
}
int __wrap_fputc(int c, FILE* stream)
{
    streamFirst(stream);
    return __real_fputc(c, stream);
}
int __wrap_putc(int c, FILE* stream)
{
    streamFirst(stream);
    return __real_putc(c, stream);
}
int __wrap_puts(const char* text)
{
    streamFirst(stdout);
    return __real_puts(text);
}
int __wrap_putchar(int c)
{
    streamFirst(stdout);
    return __real_putchar(c);
}
size_t __wrap_fwrite(const void* bytes, size_t size, size_t count, FILE* stream)
{
    streamFirst(stream);
    return __real_fwrite(bytes, size, count, stream);
}
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
#endif

namespace console::backend {

// As the command interpreter's chcp: the output and the input code page.
void setCodePage(unsigned codePage)
{
    windows::activeCodePage = codePage;
    ::SetConsoleOutputCP(codePage);
    if (windows::isConsole(::GetStdHandle(STD_INPUT_HANDLE))) {
        ::SetConsoleCP(codePage);
    }
}

bool outputShown()
{
    return windows::screen() != nullptr;
}

// Windows has no SIGPIPE: a closed pipe ends the program as any failed
// write does.
void endOnClosedPipe(int) {}

// To a console as its own characters; to a file or a pipe in the ANSI code
// page, as the system's other programs write there.
bool writeForUser(int stream, std::string_view utf8)
{
    const ::HANDLE handle = ::GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (utf8.empty()) {
        return true;
    }
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
                      L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    ::DWORD written = 0;
    if (windows::isConsole(handle)) {
        return ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
    }
    const int wideSize = static_cast<int>(wide.size());
    std::string bytes(
        static_cast<std::size_t>(::WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr)),
        '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                          nullptr);
    return ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
           written == bytes.size();
}

}  // namespace console::backend
