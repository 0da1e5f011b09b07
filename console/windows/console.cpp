/*
 * Tells a console from a file or pipe by whether GetConsoleMode accepts the handle, and looks up
 * standard output's screen once.
 */
#include "console.hpp"

namespace console::windows {

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

HANDLE screen()
{
    static const HANDLE out = [] {
        HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
        return isConsole(handle) ? handle : nullptr;
    }();
    return out;
}

}  // namespace console::windows
