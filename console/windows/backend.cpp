// The Windows console backend: each console operation on the console API.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "../host_backend.hpp"
#include "console_state.hpp"

namespace console {
namespace windows {
namespace {

// While this is false, giveBackWindow still flushes but leaves colours and title alone, because
// the two values below are only placeholders.
bool haveOriginal = false;
WORD originalAttributes = 7;
wchar_t originalTitle[1024];
bool colorsChanged = false;
bool titleChanged = false;

void giveBackWindow()
{
    // Buffered text goes out before the colours are reset, so the fill below covers it too;
    // fflush(nullptr) flushes every open C output stream.
    std::cout.flush();
    std::fflush(nullptr);
    HANDLE out = screen();
    if (out == nullptr || !haveOriginal) {
        return;
    }
    // The fill recolours every cell of the buffer, not just the visible rows: 120 columns by 9001
    // rows is 1080120 cells. Without a noted colour change it is skipped, and text printed in
    // other attributes keeps them.
    if (colorsChanged) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(out, &info)) {
            DWORD written = 0;
            const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
            FillConsoleOutputAttribute(out, originalAttributes, cells, COORD{0, 0}, &written);
        }
    }
    // Done even when no change was noted, since setTextAttribute does not note its own.
    SetConsoleTextAttribute(out, originalAttributes);
    if (titleChanged) {
        SetConsoleTitleW(originalTitle);
    }
}

// Ctrl+C, Ctrl+Break and closing the window end the program as usual, after
// the window is given back.
BOOL WINAPI onConsoleEvent(DWORD event)
{
    giveBackWindow();
    // ExitProcess does not return, so no BOOL follows; Ctrl+C has a status of its own and every
    // other event ends with 1.
    ExitProcess(event == CTRL_C_EVENT ? STATUS_CONTROL_C_EXIT : 1);
}

}  // namespace

HANDLE screen()
{
    static const HANDLE out = [] {
        HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    }();
    return out;
}

void rememberWindow()
{
    HANDLE out = screen();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (out != nullptr && GetConsoleScreenBufferInfo(out, &info)) {
        originalAttributes = info.wAttributes;
        // Zero means a failure or an empty title; both are kept as an empty string.
        if (GetConsoleTitleW(originalTitle, 1024) == 0) {
            originalTitle[0] = L'\0';
        }
        haveOriginal = true;
    }
    std::atexit(giveBackWindow);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void noteColorsChanged()
{
    colorsChanged = true;
}

void noteTitleChanged()
{
    titleChanged = true;
}

}  // namespace windows

namespace {

struct StartUp {
    StartUp() { windows::rememberWindow(); }
};
// Constructed during static initialisation, so the window is remembered before main can change it.
const StartUp startUp;

}  // namespace

namespace backend {

int readKey()
{
    return windows::readKey();
}

void sleepMilliseconds(unsigned long milliseconds)
{
    ::Sleep(static_cast<DWORD>(milliseconds));
}

void clearScreen()
{
    windows::clearScreen();
}

void setWindowColors(int background, int foreground)
{
    windows::setWindowColors(background, foreground);
}

void setTitle(std::string_view title)
{
    windows::setTitle(title);
}

void setCodePage(unsigned codePage)
{
    ::SetConsoleOutputCP(codePage);
}

void setTextAttribute(unsigned attribute)
{
    if (HANDLE out = windows::screen()) {
        ::SetConsoleTextAttribute(out, static_cast<WORD>(attribute));
    }
}

}  // namespace backend
}  // namespace console
