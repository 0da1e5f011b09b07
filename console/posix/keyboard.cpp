// One key press from the controlling terminal, never from standard input:
// type-ahead left in standard input does not answer a key wait.
//
// A key that the terminal sends as several bytes (an arrow, a function key,
// a UTF-8 letter) is one press: the rest of its bytes is read with a short
// timeout, so that none is left for the next wait and a lone ESC never
// blocks.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "../code_page.hpp"
#include "terminal.hpp"

namespace console::posix {
namespace {

constexpr int kRestOfKeyMilliseconds = 30;
constexpr int kEscape = 27;
constexpr int kExtendedKey = 224;  // what the console gives for arrows and the like
constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// The keyboard, opened once; -1 when the process has no terminal.
int keyboard()
{
    static const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd;
}

// One byte; -1 at the end or on an error.
int readByte(int fd)
{
    unsigned char byte = 0;
    for (;;) {
        const ssize_t got = ::read(fd, &byte, 1);
        if (got == 1) {
            return byte;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

// The next byte of the same key if it comes soon, else -1.
int readFollowingByte(int fd)
{
    struct pollfd ready = {fd, POLLIN, 0};
    for (;;) {
        const int result = ::poll(&ready, 1, kRestOfKeyMilliseconds);
        if (result > 0) {
            return readByte(fd);
        }
        if (result < 0 && errno == EINTR) {
            continue;
        }
        return -1;
    }
}

// An escape sequence: ESC, then '[' or 'O' and parameters up to a final
// byte (0x40..0x7E), or ESC and one character (Alt+key).
int readEscapeSequence(int fd)
{
    const int second = readFollowingByte(fd);
    if (second < 0) {
        return kEscape;
    }
    if (second == '[' || second == 'O') {
        for (int c = readFollowingByte(fd); c >= 0; c = readFollowingByte(fd)) {
            if (c >= 0x40 && c <= 0x7E && !(second == '[' && c == '[')) {
                break;
            }
        }
    }
    return kExtendedKey;
}

int readUtf8Letter(int fd, int lead)
{
    char bytes[4] = {static_cast<char>(lead)};
    std::size_t count = 1;
    const std::size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    while (count < expected) {
        const int next = readFollowingByte(fd);
        if (next < 0) {
            break;
        }
        bytes[count++] = static_cast<char>(next);
    }
    std::size_t used = 0;
    const int byte = cp1251FromUnicode(decodeUtf8(bytes, count, 0, used));
    return byte < 0 ? '?' : byte;
}

int readOneKey(int fd)
{
    const int first = readByte(fd);
    if (first == kEscape) {
        return readEscapeSequence(fd);
    }
    if (first >= 0xC2 && first < 0xF8 && utf8Locale()) {
        return readUtf8Letter(fd, first);
    }
    if (first == '\n') {
        return kEnter;  // typed before the wait, while the terminal mapped CR to LF
    }
    if (first == 127) {
        return kBackspace;
    }
    return first;
}

}  // namespace

int readKey()
{
    const int fd = keyboard();
    if (fd < 0 || !enableRawMode(fd)) {
        return -1;
    }
    const int key = readOneKey(fd);
    disableRawMode();
    return key;
}

}  // namespace console::posix
