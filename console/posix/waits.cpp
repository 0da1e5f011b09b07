// Key waits and delays: the two moments the program waits on the user or
// the clock, with typed keys never echoed into the output meanwhile.
//
// A key is one press from the controlling terminal, never from standard
// input: type-ahead left in standard input does not answer a key wait. A
// key that the terminal sends as several bytes (an arrow, a function key, a
// UTF-8 letter) is one press: the rest of its bytes is read with a short
// timeout, so that none is left for the next wait and a lone ESC never
// blocks. A letter comes in the terminal's character set and is read as
// UTF-8; what the bytes of a press mean is key_codes.cpp's.
//
// During a delay the terminal is in the line editor's mode: nothing is
// echoed or edited, and every byte typed waits as it was typed (Ctrl+D,
// which the terminal's own line editing would keep as a NUL, among them)
// for the read or the key wait that takes it.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "../host_backend.hpp"
#include "../key_codes.hpp"
#include "../unix_io.hpp"
#include "device.hpp"

namespace console {
namespace posix {
namespace {

// No line editing, no echo, Enter as CR, every byte as it comes.
constexpr KeyMode kKeyMode = {ICANON | ECHO, ICRNL, true};

// The marks around a pasted text, which a line read asks the terminal
// for: one that reaches a key wait (a paste whose lines went to line
// reads before it) is no key.
bool pasteMark(const unsigned char* bytes, std::size_t count)
{
    return keys::isPasteMark(std::string_view(reinterpret_cast<const char*>(bytes), count));
}

// The console's code of the next press; -1 when the keyboard has gone.
int readOnePress(int fd)
{
    unsigned char bytes[kMostPressBytes] = {};
    std::size_t count = 0;
    std::string utf8;
    do {
        const int first = readByte(fd);
        if (first < 0) {
            return -1;
        }
        bytes[0] = static_cast<unsigned char>(first);
        count = readRestOfPress(fd, bytes, utf8);
    } while (pasteMark(bytes, count));
    if (bytes[0] == keys::kEscape) {
        return keys::consoleCode(bytes, count);
    }
    if (utf8.empty()) {
        return keys::kUnrepresentable;  // a character cut short
    }
    return keys::consoleCode(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

}  // namespace
}  // namespace posix

namespace backend {

int readKey()
{
    const int fd = posix::keyboard();
    if (fd < 0) {
        return -1;
    }
    // Waiting from before the key mode shows, so that a stop seen after it
    // always shows the prompt again.
    posix::setWaitingForUser(true);
    if (!posix::enterKeyMode(fd, posix::kKeyMode)) {
        posix::setWaitingForUser(false);
        return -1;
    }
    const int key = posix::readOnePress(fd);
    posix::setWaitingForUser(false);
    posix::leaveKeyMode();
    return key;
}

void sleepMilliseconds(unsigned long milliseconds)
{
    const int fd = posix::keyboard();
    const bool quiet = fd >= 0 && posix::inForeground(fd) && posix::enterKeyMode(fd, posix::kEditorMode);
    struct timespec remaining;
    remaining.tv_sec = static_cast<time_t>(milliseconds / 1000);
    remaining.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (::nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
    if (quiet) {
        posix::leaveKeyMode();
    }
}

}  // namespace backend
}  // namespace console
