// The console as the program found it (its colours, title, and input and
// output code pages), kept once before main and given back at the end, on
// Ctrl+C, Ctrl+Break and when the window is closed.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "console.hpp"

namespace console::windows {
namespace {

bool haveOriginal = false;
WORD originalAttributes = 7;
wchar_t originalTitle[1024];
bool colorsChanged = false;
bool titleChanged = false;
UINT originalInputCodePage = 0;   // 0: not a console
UINT originalOutputCodePage = 0;

void giveBackWindow()
{
    std::cout.flush();
    std::fflush(nullptr);
    if (originalInputCodePage != 0) {
        SetConsoleCP(originalInputCodePage);
    }
    if (originalOutputCodePage != 0) {
        SetConsoleOutputCP(originalOutputCodePage);
    }
    HANDLE out = screen();
    if (out == nullptr || !haveOriginal) {
        return;
    }
    if (colorsChanged) {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(out, &info)) {
            DWORD written = 0;
            const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
            FillConsoleOutputAttribute(out, originalAttributes, cells, COORD{0, 0}, &written);
        }
    }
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
    ExitProcess(event == CTRL_C_EVENT ? STATUS_CONTROL_C_EXIT : 1);
}

}  // namespace

void rememberConsole()
{
    static bool remembered = false;
    if (remembered) {
        return;
    }
    remembered = true;
    if (isConsole(GetStdHandle(STD_INPUT_HANDLE))) {
        originalInputCodePage = GetConsoleCP();
    }
    HANDLE out = screen();
    if (out != nullptr) {
        originalOutputCodePage = GetConsoleOutputCP();
    }
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (out != nullptr && GetConsoleScreenBufferInfo(out, &info)) {
        originalAttributes = info.wAttributes;
        if (GetConsoleTitleW(originalTitle, 1024) == 0) {
            originalTitle[0] = L'\0';
        }
        haveOriginal = true;
    }
    std::atexit(giveBackWindow);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

namespace {

struct StartUp {
    StartUp() { rememberConsole(); }
};
const StartUp startUp;

}  // namespace

void noteWindowChange(WindowChange what)
{
    (what == WindowChange::Colors ? colorsChanged : titleChanged) = true;
}

}  // namespace console::windows
