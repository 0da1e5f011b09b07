// The backend's life on a web page: start-up and give-back. The page's
// equivalent of a signal is the student stopping a run (Ctrl+C): the page
// then gives its terminal back itself (web/page/start.js), and the program's
// next wait or delay never comes back, so that it ends there.
//
//   start-up      1. the page shows output in code page 866 and reads typed
//                    text as Windows-1251 (text.cpp)
//   give-back     (the front has flushed the output)
//                 1. the program's changes to the terminal undone
//                    (device.cpp)
#include <cstdlib>

#include "../host_backend.hpp"
#include "device.hpp"

namespace console::backend {

void startUp()
{
    web::startText();
}

void giveBack()
{
    web::giveBackPage();
}

void endWithoutFlushing(int status)
{
    web::giveBackPage();
    std::_Exit(status);
}

}  // namespace console::backend
