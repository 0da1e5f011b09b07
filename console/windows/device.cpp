// The console's handles and the console as the program found it (its
// colours, title, and input and output code pages).
#include "device.hpp"

namespace console::windows {
namespace {

// constinit gives these their values before any constructor runs, so a start-up called from a
// static object cannot have its kept values overwritten by later initialisation.
constinit bool haveOriginal = false;
constinit WORD originalAttributes = 7;
constinit wchar_t originalTitle[1024];
constinit UINT originalInputCodePage = 0;  // 0: not a console
constinit UINT originalOutputCodePage = 0;
// Set with InterlockedExchange and read by giveBackConsole, possibly on a control event's thread;
// LONG is the type that call takes.
constinit volatile LONG colorsChanged = 0;
constinit volatile LONG titleChanged = 0;

}  // namespace

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode) != 0;
}

HANDLE screen()
{
    static const HANDLE out = [] {
        HANDLE handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
        return isConsole(handle) ? handle : nullptr;
    }();
    return out;
}

HANDLE keyboard()
{
    // CONIN$ reaches the console's input even when standard input is redirected. A failed open
    // yields INVALID_HANDLE_VALUE, which isConsole turns into nullptr; a good handle stays open
    // for the life of the process.
    static const HANDLE in = [] {
        HANDLE handle = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
        return isConsole(handle) ? handle : nullptr;
    }();
    return in;
}

void keepConsoleAsFound()
{
    // Input is checked apart from output, since either can be redirected alone.
    if (isConsole(::GetStdHandle(STD_INPUT_HANDLE))) {
        originalInputCodePage = ::GetConsoleCP();
    }
    HANDLE out = screen();
    if (out == nullptr) {
        return;
    }
    originalOutputCodePage = ::GetConsoleOutputCP();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(out, &info) != FALSE) {
        originalAttributes = info.wAttributes;
        if (::GetConsoleTitleW(originalTitle, 1024) == 0) {
            originalTitle[0] = L'\0';
        }
        // Set only after attributes and title are filled in, so a give-back never uses half of
        // them.
        haveOriginal = true;
    }
}

void noteWindowChange(WindowChange what)
{
    ::InterlockedExchange(what == WindowChange::Colors ? &colorsChanged : &titleChanged, 1);
}

void giveBackConsole()
{
    // The code pages come before the early return below: with output redirected, the input code
    // page must still be put back.
    if (originalInputCodePage != 0) {
        ::SetConsoleCP(originalInputCodePage);
    }
    if (originalOutputCodePage != 0) {
        ::SetConsoleOutputCP(originalOutputCodePage);
    }
    HANDLE out = screen();
    if (out == nullptr || !haveOriginal) {
        return;
    }
    // Only a noted window colour change repaints the existing text; the attribute for later text
    // is reset either way.
    if (colorsChanged != 0) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (::GetConsoleScreenBufferInfo(out, &info) != FALSE) {
            DWORD written = 0;
            const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
            ::FillConsoleOutputAttribute(out, originalAttributes, cells, COORD{0, 0}, &written);
        }
    }
    ::SetConsoleTextAttribute(out, originalAttributes);
    if (titleChanged != 0) {
        ::SetConsoleTitleW(originalTitle);
    }
}

}  // namespace console::windows
