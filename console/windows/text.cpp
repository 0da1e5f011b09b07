// The output code page: the console itself shows bytes 128..255 in it.
#include "../host_backend.hpp"
#include "console.hpp"

namespace console::backend {

void setCodePage(unsigned codePage)
{
    ::SetConsoleOutputCP(codePage);
}

}  // namespace console::backend
