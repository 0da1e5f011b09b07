#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "../host_backend.hpp"
#include "recording_host.hpp"

namespace console {
namespace {

std::vector<std::string>& eventList()
{
    static std::vector<std::string> list;
    return list;
}

#ifndef _WIN32
constexpr int kEventDescriptor = 3;

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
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
#endif

// On Windows the notes stay in memory: a test there checks the bytes alone.
void note(const std::string& event)
{
    eventList().push_back(event);
#ifndef _WIN32
    if (::fcntl(kEventDescriptor, F_GETFD) == -1) {
        return;
    }
    const off_t offset = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
    writeAll(kEventDescriptor, std::to_string(offset) + "\t" + escaped(event) + "\n");
#endif
}

char hexDigit(int value)
{
    return "0123456789ABCDEF"[value & 15];
}

}  // namespace

namespace recording {

const std::vector<std::string>& events()
{
    return eventList();
}

void clearEvents()
{
    eventList().clear();
}

}  // namespace recording

namespace backend {

// Nothing to take over or give back: nothing is performed.
void startUp() {}

void giveBack()
{
    flushOutput();
}

void flushOutput()
{
    std::cout.flush();
    std::fflush(nullptr);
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
