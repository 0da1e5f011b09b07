// Key waits and delays: the two moments the program waits on the user or
// the clock, with typed keys never echoed into the output meanwhile.
//
// A key is one press from the controlling terminal, never from standard
// input: type-ahead left in standard input does not answer a key wait. A
// key that the terminal sends as several bytes (an arrow, a function key, a
// UTF-8 letter) is one press: the rest of its bytes is read with a short
// timeout, so that none is left for the next wait and a lone ESC never
// blocks.
//
// During a delay the terminal only stops echoing: lines keep their editing,
// and whatever is typed waits for the next read or key wait.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "../host_backend.hpp"
#include "code_page.hpp"
#include "restore.hpp"
#include "terminal.hpp"

namespace console {
namespace posix {
namespace {

// No line editing, no echo, Enter as CR, every byte as it comes.
constexpr KeyMode kKeyMode = {ICANON | ECHO, ICRNL, true};
// No echo, nothing else changed.
constexpr KeyMode kQuietMode = {ECHO, 0, false};

constexpr int kRestOfKeyMilliseconds = 30;
constexpr int kEscape = 27;
constexpr int kExtendedKey = 224;  // what the console gives for arrows and the like
constexpr int kEnter = 13;
constexpr int kBackspace = 8;

// One byte; -1 at the end or on an error.
int readByte(int fd)
{
    char byte = 0;
    return readSome(fd, &byte, 1) == 1 ? static_cast<unsigned char>(byte) : -1;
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
    const std::size_t expected = utf8SequenceLength(static_cast<unsigned char>(lead));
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
    if (first >= 0 && utf8SequenceLength(static_cast<unsigned char>(first)) > 1 && utf8Locale()) {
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

// Whether this process owns the terminal now: a program sent to the
// background keeps its delays and never stops over a change of modes.
bool inForeground(int fd)
{
    return ::tcgetpgrp(fd) == ::getpgrp();
}

}  // namespace
}  // namespace posix

namespace backend {

int readKey()
{
    const int fd = posix::keyboard();
    if (fd < 0 || !posix::enterKeyMode(fd, posix::kKeyMode)) {
        return -1;
    }
    const int key = posix::readOneKey(fd);
    posix::leaveKeyMode();
    return key;
}

void sleepMilliseconds(unsigned long milliseconds)
{
    const int fd = posix::keyboard();
    const bool quiet = fd >= 0 && posix::inForeground(fd) && posix::enterKeyMode(fd, posix::kQuietMode);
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
