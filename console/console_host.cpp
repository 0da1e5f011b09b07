#include "console_host.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "host_backend.hpp"
#include "messages.hpp"

namespace console {
namespace {

void flushOutput();
[[noreturn]] void outputFailed(int error);

// The output code page as the program last set it, for GetConsoleOutputCP.
unsigned outputCodePage = 866;

void setCodePage(unsigned codePage)
{
    outputCodePage = codePage;
    backend::setCodePage(codePage);
}

void writeHostText(std::string_view text)
{
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    flushOutput();
}

// =========================================================================
// Command parsing: "word rest", the word compared without regard to case.
// =========================================================================

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// =========================================================================
// Delays and key waits are for someone watching the screen: both are
// taken where standard output is shown on the console, and skipped where
// it goes to a file or a pipe, where a delay only slows the run and a key
// wait would wait for a key whose prompt nobody sees (it returns at once
// then, as it does without a keyboard). The bytes written are the same.
// BITLAB_DELAYS=on treats the output as watched (a run piped into tee):
// delays and key waits both kept; off drops the delays on the console too.
// =========================================================================

enum class DelayChoice { Default, On, Off };

// BITLAB_DELAYS as the user set it: on/off, 1/0, yes/no or true/false, in
// any case. Any other value is said once on standard error and the default
// kept.
DelayChoice delayChoice()
{
    static const DelayChoice choice = [] {
        const char* value = std::getenv("BITLAB_DELAYS");
        if (value == nullptr || *value == '\0') {
            return DelayChoice::Default;
        }
        for (const char* on : {"on", "1", "yes", "true"}) {
            if (equalsIgnoringCase(value, on)) {
                return DelayChoice::On;
            }
        }
        for (const char* off : {"off", "0", "no", "false"}) {
            if (equalsIgnoringCase(value, off)) {
                return DelayChoice::Off;
            }
        }
        static_cast<void>(
            writeForUser(2, filledIn(translated("%s: BITLAB_DELAYS='%s' is neither on nor off; it is ignored\n"),
                                     {backend::programName(), value})));
        return DelayChoice::Default;
    }();
    return choice;
}

bool outputWatched()
{
    static const bool watched = delayChoice() == DelayChoice::On || backend::outputShown();
    return watched;
}

// A delay taken shows what was written before it first; one dropped (the
// output in a file or a pipe, or BITLAB_DELAYS=off) leaves the output to
// its buffer, so that a program pacing each character does not write each
// character alone.
void delay(unsigned long milliseconds)
{
    if (outputWatched() && delayChoice() != DelayChoice::Off) {
        flushOutput();
        backend::sleepMilliseconds(milliseconds);
    }
}

// One key press where someone sees the prompt; elsewhere -1 at once, as
// without a keyboard.
int keyPress()
{
    return outputWatched() ? backend::readKey() : -1;
}

std::optional<int> hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = lowerAscii(c);
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return std::nullopt;
}

// =========================================================================
// The commands.
// =========================================================================

int runPause(std::string_view argument)
{
    if (!trimBlanks(argument).empty()) {
        return 1;
    }
    writeHostText("Press any key to continue . . . ");
    keyPress();
    writeHostText("\n");
    return 0;
}

int runCls(std::string_view argument)
{
    if (!trimBlanks(argument).empty()) {
        return 1;
    }
    backend::clearScreen();
    return 0;
}

int runColor(std::string_view argument)
{
    const std::string_view digits = trimBlanks(argument);
    if (digits.size() != 2) {
        return 1;
    }
    const auto background = hexDigitValue(digits[0]);
    const auto foreground = hexDigitValue(digits[1]);
    if (!background || !foreground || *background == *foreground) {
        return 1;
    }
    backend::setWindowColors(*background, *foreground);
    return 0;
}

// The title is the rest of the command after the one separating blank,
// trailing blanks included, as the console keeps them.
int runTitle(std::string_view argument)
{
    backend::setTitle(argument);
    return 0;
}

int runChcp(std::string_view argument)
{
    const std::string_view page = trimBlanks(argument);
    if (page != "1251" && page != "866") {
        return 1;
    }
    setCodePage(page == "1251" ? 1251u : 866u);
    writeHostText(page == "1251" ? "Active code page: 1251\n" : "Active code page: 866\n");
    return 0;
}

}  // namespace

// =========================================================================
// Output that cannot be written: one rule for every backend and write.
// =========================================================================

namespace {

// Order: all that was written is on the screen before an operation acts.
// (On a POSIX terminal a failed write has already ended the program inside
// the backend's own write; the test here is for the other backends.)
void flushOutput()
{
    errno = 0;
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout) {
        outputFailed(errno != 0 ? errno : EIO);
    }
    // Standard error has nowhere to report its own failure.
    static_cast<void>(std::fflush(stderr));
}

void outputFailed(int error)
{
    backend::endOnClosedPipe(error);
    static_cast<void>(writeForUser(
        2, filledIn(translated("%s: cannot write the output: %s\n"), {backend::programName(), std::strerror(error)})));
    backend::endWithoutFlushing(kExitOutputFailed);
}

}  // namespace

// =========================================================================
// The operations.
// =========================================================================

int system(const char* command)
{
    flushOutput();
    if (command == nullptr) {
        return 0;  // no command processor is available
    }
    const std::string_view text = command;
    const auto blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    const std::string_view argument = blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);

    if (equalsIgnoringCase(word, "pause")) {
        return runPause(argument);
    }
    if (equalsIgnoringCase(word, "cls")) {
        return runCls(argument);
    }
    if (equalsIgnoringCase(word, "color")) {
        return runColor(argument);
    }
    if (equalsIgnoringCase(word, "title")) {
        return runTitle(argument);
    }
    if (equalsIgnoringCase(word, "chcp")) {
        return runChcp(argument);
    }
    return 1;
}

BOOL SetConsoleOutputCP(UINT codePage)
{
    flushOutput();
    if (codePage != 1251 && codePage != 866) {
        return 0;
    }
    setCodePage(codePage);
    return 1;
}

UINT GetConsoleOutputCP()
{
    return outputCodePage;
}

HANDLE GetStdHandle(DWORD which)
{
    flushOutput();
    static int standardOutput;
    return which == STD_OUTPUT_HANDLE ? &standardOutput : INVALID_HANDLE_VALUE;
}

BOOL SetConsoleTextAttribute(HANDLE output, WORD attribute)
{
    flushOutput();
    if (output != GetStdHandle(STD_OUTPUT_HANDLE)) {
        return 0;
    }
    backend::setTextAttribute(attribute & 0xFFu);
    return 1;
}

void Sleep(DWORD milliseconds)
{
    delay(milliseconds);
}

void _sleep(unsigned long milliseconds)
{
    delay(milliseconds);
}

int _getch()
{
    flushOutput();
    return keyPress();
}

// =========================================================================
// The layer's life: the backend is started once, before main (the
// program's first output already goes through it), and given back once,
// at exit, after whatever the program registered with atexit. This is the
// layer's only code that runs before main; the backend runs its own steps
// in the order it states, so nothing depends on the order in which static
// objects of different files are made.
// =========================================================================

namespace {

void giveBackAtExit()
{
    flushOutput();
    backend::giveBack();
}

struct Life {
    Life()
    {
        backend::front = {flushOutput, outputFailed};
        backend::startUp();
        // The C library takes at least 32 of these; this is the only one.
        static_cast<void>(std::atexit(giveBackAtExit));
        // A BITLAB_DELAYS that means nothing is said now, on a line of its
        // own, not at the first wait in the middle of a prompt's line.
        static_cast<void>(delayChoice());
    }
};
const Life life;

}  // namespace

}  // namespace console
