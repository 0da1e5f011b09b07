// Key waits and delays on the page: both suspend the program (Asyncify)
// and leave the page free to run. A key is one press as the terminal sends
// it, never typed-ahead text from standard input; keys pressed while the
// program is busy or in a delay wait in the page's queue, unshown, for the
// next read or key wait.
#include <emscripten/emscripten.h>

#include <cstddef>

#include "../host_backend.hpp"
#include "bridge.hpp"
#include "code_page.hpp"

namespace console {
namespace web {
namespace {

constexpr int kEscape = 27;
constexpr int kExtendedKey = 224;  // what the console gives for arrows and the like
constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// The console's code of one press from the bytes the terminal sent for it.
int keyCode(const unsigned char* bytes, std::size_t count)
{
    const unsigned char first = bytes[0];
    if (first == kEscape) {
        return count == 1 ? kEscape : kExtendedKey;
    }
    if (first == '\r' || first == '\n') {
        return kEnter;
    }
    if (first == 127) {
        return kBackspace;
    }
    if (utf8SequenceLength(first) > 1) {
        std::size_t used = 0;
        const int byte = cp1251FromUnicode(decodeUtf8(bytes, count, 0, used));
        return byte < 0 ? '?' : byte;
    }
    return first;
}

}  // namespace
}  // namespace web

namespace backend {

int readKey()
{
    unsigned char bytes[32];
    const int count = bitlab_web_read_key(reinterpret_cast<char*>(bytes), static_cast<int>(sizeof bytes));
    if (count <= 0) {
        return -1;
    }
    return web::keyCode(bytes, static_cast<std::size_t>(count));
}

void sleepMilliseconds(unsigned long milliseconds)
{
    emscripten_sleep(static_cast<unsigned>(milliseconds));
}

}  // namespace backend
}  // namespace console
