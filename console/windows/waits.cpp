// Key waits and delays. A key is one press from the console input
// (CONIN$), never from standard input: type-ahead left in a redirected
// standard input does not answer a key wait. Without a console a wait
// returns -1 at once. The console shows nothing typed unless a line is
// being read, so a delay needs nothing of its own.
#include "../host_backend.hpp"
#include "../key_codes.hpp"
#include "code_page.hpp"
#include "device.hpp"

namespace console::windows {
namespace {

bool isModifierOnly(WORD virtualKey)
{
    return virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU || virtualKey == VK_CAPITAL ||
           virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL || virtualKey == VK_LWIN || virtualKey == VK_RWIN;
}

}  // namespace
}  // namespace console::windows

namespace console::backend {

int readKey()
{
    HANDLE in = windows::keyboard();
    if (in == nullptr) {
        return -1;
    }
    for (;;) {
        INPUT_RECORD record;
        DWORD count = 0;
        if (::ReadConsoleInputW(in, &record, 1, &count) == FALSE || count == 0) {
            return -1;
        }
        if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == FALSE ||
            windows::isModifierOnly(record.Event.KeyEvent.wVirtualKeyCode)) {
            continue;
        }
        const wchar_t typed = record.Event.KeyEvent.uChar.UnicodeChar;
        if (typed == 0) {
            return keys::kExtendedKey;  // one press: the scan code is not left for the next wait
        }
        const int byte = cp1251FromUnicode(static_cast<char32_t>(typed));
        return byte < 0 ? keys::kUnrepresentable : byte;
    }
}

void sleepMilliseconds(unsigned long milliseconds)
{
    ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace console::backend
