// cls, color, title and text attributes on the console screen buffer;
// nothing at all when standard output is redirected. Colours and title are
// noted with device.cpp, which gives them back at the end.
#include <string>

#include "../glyphs.hpp"
#include "../host_backend.hpp"
#include "device.hpp"

namespace console::windows {
namespace {

DWORD bufferCells(HANDLE out, CONSOLE_SCREEN_BUFFER_INFO& info)
{
    if (::GetConsoleScreenBufferInfo(out, &info) == FALSE) {
        return 0;
    }
    return static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
}

}  // namespace
}  // namespace console::windows

namespace console::backend {

using windows::bufferCells;
using windows::screen;

void clearScreen()
{
    HANDLE out = screen();
    CONSOLE_SCREEN_BUFFER_INFO info;
    const DWORD cells = out != nullptr ? bufferCells(out, info) : 0;
    if (cells == 0) {
        return;
    }
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(out, L' ', cells, COORD{0, 0}, &written);
    ::FillConsoleOutputAttribute(out, info.wAttributes, cells, COORD{0, 0}, &written);
    ::SetConsoleCursorPosition(out, COORD{0, 0});
}

// The whole buffer takes the colours, text already shown included, and so
// does the text written from now on.
void setWindowColors(int background, int foreground)
{
    HANDLE out = screen();
    CONSOLE_SCREEN_BUFFER_INFO info;
    const DWORD cells = out != nullptr ? bufferCells(out, info) : 0;
    if (cells == 0) {
        return;
    }
    const auto attributes = static_cast<WORD>(((background & 15) << 4) | (foreground & 15));
    windows::noteWindowChange(windows::WindowChange::Colors);
    DWORD written = 0;
    ::FillConsoleOutputAttribute(out, attributes, cells, COORD{0, 0}, &written);
    ::SetConsoleTextAttribute(out, attributes);
}

void setTitle(std::string_view cp1251Title)
{
    if (screen() == nullptr) {
        return;
    }
    std::wstring title;
    for (const char c : cp1251Title) {
        const char32_t unicode = unicodeFromCodePage(static_cast<unsigned char>(c), 1251);
        title += static_cast<wchar_t>(unicode == 0 ? U'?' : unicode);
    }
    windows::noteWindowChange(windows::WindowChange::Title);
    ::SetConsoleTitleW(title.c_str());
}

void setTextAttribute(unsigned attribute)
{
    if (HANDLE out = screen()) {
        ::SetConsoleTextAttribute(out, static_cast<WORD>(attribute));
    }
}

}  // namespace console::backend
