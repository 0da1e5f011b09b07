#ifndef _WIN32
#include <errno.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "../host_backend.hpp"
#include "recording_host.hpp"
#ifndef _WIN32
#include "../unix_io.hpp"
#endif

namespace console {
namespace {

constinit recording::Listener listener = nullptr;

#ifndef _WIN32
// The descriptor named by BITLAB_EVENTS_FD, or -1.
int eventDescriptor()
{
    static const int fd = [] {
        const char* named = std::getenv("BITLAB_EVENTS_FD");
        if (named == nullptr || *named == '\0') {
            return -1;
        }
        char* end = nullptr;
        const long value = std::strtol(named, &end, 10);
        return *end == '\0' && value > 2 && value < 1024 ? static_cast<int>(value) : -1;
    }();
    return fd;
}

// Line ends and backslashes inside an event are escaped to keep one note a line.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

// The size of standard output now, or "?" (said once on standard error)
// when it is not a file.
std::string outputOffset()
{
    const off_t offset = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    if (offset >= 0) {
        return std::to_string(offset);
    }
    static bool said = false;
    if (!said) {
        said = true;
        const std::string line =
            backend::programName() + ": the recorder cannot place its events: standard output is not a file\n";
        // Standard error has nowhere to report its own failure.
        static_cast<void>(writeAll(STDERR_FILENO, line.data(), line.size()));
    }
    return "?";
}
#endif

void note(const std::string& event)
{
    if (listener != nullptr) {
        listener(event);
    }
#ifndef _WIN32
    const int fd = eventDescriptor();
    if (fd >= 0) {
        const std::string note = outputOffset() + "\t" + escaped(event) + "\n";
        // The harness that reads the events takes a missing one for a
        // failed case; the program itself goes on as it would.
        static_cast<void>(writeAll(fd, note.data(), note.size()));
    }
#endif
}

char hexDigit(int value)
{
    return "0123456789ABCDEF"[value & 15];
}

}  // namespace

namespace recording {

void listen(Listener heard)
{
    listener = heard;
}

}  // namespace recording

// The test builds read no keyboard: nothing is typed ahead.
void lendTerminal() {}

namespace backend {

// Nothing to take over or give back: nothing is performed.
void startUp() {}
void giveBack() {}

// The recorder notes every delay the program asks for, as a watcher of
// the screen would meet it, wherever its output goes.
bool outputShown()
{
    return true;
}

void endOnClosedPipe(int) {}

bool writeForUser(int stream, std::string_view utf8)
{
    std::FILE* file = stream == 1 ? stdout : stderr;
    return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() && std::fflush(file) == 0;
}

void endWithoutFlushing(int status)
{
    std::_Exit(status);
}

int readKey()
{
    note("key");
    return -1;
}

void sleepMilliseconds(unsigned long milliseconds)
{
    note("sleep " + std::to_string(milliseconds));
}

void clearScreen()
{
    note("cls");
}

void setWindowColors(int background, int foreground)
{
    note(std::string("color ") + hexDigit(background) + hexDigit(foreground));
}

void setTitle(std::string_view title)
{
    note("title " + std::string(title));
}

void setCodePage(unsigned codePage)
{
    note("code page " + std::to_string(codePage));
}

void setTextAttribute(unsigned attribute)
{
    note("attribute " + std::to_string(attribute));
}

}  // namespace backend
}  // namespace console
