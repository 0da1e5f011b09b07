// The backend's life on the Windows console: start-up, give-back, and the
// console's control events, which end a program on a thread of their own.
//
//   start-up      1. the console as it was found kept (device.cpp)
//                 2. typed text as Windows-1251, std::cout through the
//                    console (text.cpp)
//                 3. the handler of Ctrl+C, Ctrl+Break and closing
//   give-back     (the front has flushed the output: a failed write
//                    ends the program by its rule, the console given back)
//                 3. the handler removed
//                 2. (std::cout stays on the console, for what the exit
//                    still writes)
//                 1. the console given back
//   Ctrl+C, Ctrl+Break, closing: the console given back, then the process
//                 ends at once. The handler runs beside the program's own
//                 thread, so it touches no stream: buffered output is
//                 dropped as when any process is stopped.
#include <cstdlib>

#include "../host_backend.hpp"
#include "device.hpp"

namespace console {
namespace windows {
namespace {

BOOL WINAPI onConsoleEvent(DWORD event)
{
    giveBackConsole();
    // TerminateProcess, not ExitProcess: nothing of the C runtime runs on
    // this thread, not even the flush of its streams.
    ::TerminateProcess(::GetCurrentProcess(), event == CTRL_C_EVENT ? STATUS_CONTROL_C_EXIT : 1);
    return TRUE;
}

}  // namespace
}  // namespace windows

namespace backend {

void startUp()
{
    windows::keepConsoleAsFound();
    windows::startText();
    ::SetConsoleCtrlHandler(windows::onConsoleEvent, TRUE);
}

void giveBack()
{
    ::SetConsoleCtrlHandler(windows::onConsoleEvent, FALSE);
    windows::giveBackConsole();
}

void endWithoutFlushing(int status)
{
    ::SetConsoleCtrlHandler(windows::onConsoleEvent, FALSE);
    windows::giveBackConsole();
    std::_Exit(status);
}

}  // namespace backend
}  // namespace console
