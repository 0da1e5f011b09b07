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
// During a delay the terminal only stops echoing: lines keep their editing,
// and whatever is typed waits for the next read or key wait.
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "../host_backend.hpp"
#include "../key_codes.hpp"
#include "../unix_io.hpp"
#include "device.hpp"

namespace console {
namespace posix {
namespace {

// No line editing, no echo, Enter as CR, every byte as it comes.
constexpr KeyMode kKeyMode = {ICANON | ECHO, ICRNL, true};
// No echo, nothing else changed.
constexpr KeyMode kQuietMode = {ECHO, 0, false};

constexpr int kRestOfKeyMilliseconds = 30;
constexpr std::size_t kMostPressBytes = 32;

// One byte; -1 at the end or on an error.
int readByte(int fd)
{
    unsigned char byte = 0;
    return readRetryingInterrupts(fd, &byte, 1) == 1 ? byte : -1;
}

// The next byte of the same press if it comes soon, else -1.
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

// An escape sequence, its first byte read: the rest of its bytes.
int readEscapeSequence(int fd, unsigned char* bytes)
{
    std::size_t count = 1;
    while (count < kMostPressBytes && !keys::pressComplete(bytes, count)) {
        const int next = readFollowingByte(fd);
        if (next < 0) {
            break;
        }
        bytes[count++] = static_cast<unsigned char>(next);
    }
    return keys::consoleCode(bytes, count);
}

// A character, its first byte read: as many bytes as the terminal's
// character set takes for it, as UTF-8.
int readCharacter(int fd, unsigned char* bytes)
{
    std::size_t count = 1;
    std::string utf8;
    while (typedAsUtf8(encoding(), reinterpret_cast<const char*>(bytes), count, utf8) < count) {
        utf8.clear();
        const int next = count < kMostPressBytes ? readFollowingByte(fd) : -1;
        if (next < 0) {
            return keys::kUnrepresentable;  // a character cut short
        }
        bytes[count++] = static_cast<unsigned char>(next);
    }
    return keys::consoleCode(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

// The console's code of the next press; -1 when the keyboard has gone.
int readOnePress(int fd)
{
    const int first = readByte(fd);
    if (first < 0) {
        return -1;
    }
    unsigned char bytes[kMostPressBytes] = {static_cast<unsigned char>(first)};
    return first == keys::kEscape ? readEscapeSequence(fd, bytes) : readCharacter(fd, bytes);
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
