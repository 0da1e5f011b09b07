// Key waits and delays on the page: both suspend the program (Asyncify)
// and leave the page free to run. A key is one press as the terminal sends
// it, never typed-ahead text from standard input; keys pressed while the
// program is busy or in a delay wait in the page's queue, unshown, for the
// next read or key wait. What the bytes of a press mean is key_codes.cpp's.
#include <cstddef>

#include "../host_backend.hpp"
#include "../key_codes.hpp"
#include "device.hpp"

namespace console::backend {

int readKey()
{
    unsigned char bytes[32];
    const int count = bitlab_web_read_key(reinterpret_cast<char*>(bytes), static_cast<int>(sizeof bytes));
    if (count <= 0) {
        return -1;
    }
    return keys::consoleCode(bytes, static_cast<std::size_t>(count));
}

void sleepMilliseconds(unsigned long milliseconds)
{
    bitlab_web_sleep(static_cast<unsigned>(milliseconds));
}

}  // namespace console::backend
