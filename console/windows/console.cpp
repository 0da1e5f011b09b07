#include "console.hpp"

namespace console::windows {

HANDLE screen()
{
    static const HANDLE out = [] {
        HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
    }();
    return out;
}

}  // namespace console::windows
