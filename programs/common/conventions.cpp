/*
 * Sorts command-line arguments into known options and refusals, lays text out in columns, and ends
 * the process with the reply. A caller first asks optionOf for a match; an empty result can go to
 * whatIsWrongWith, whose message refuse prints. Both matching and diagnosis rest on
 * optionsBeginningWith, so they agree on which shortened forms are unique. The functions share no
 * state of their own, but answer and refuse flush stdout before they write to descriptors 1 and 2.
 */
#include "conventions.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exit_status.hpp"
#include "messages.hpp"

namespace bitlab {

void answer(std::string_view program, const std::string& text, int status)
{
    // Cleared so that an error left by an earlier call is not reported as this one's; if the
    // failure sets none, EIO stands in below.
    errno = 0;
    // The flush comes first to keep earlier stdio output ahead of the text; if it fails, the text
    // is not attempted.
    const bool written = std::fflush(stdout) == 0 && console::writeForUser(1, text);
    if (!written) {
        const int error = errno != 0 ? errno : EIO;
        // Standard error has nowhere to report its own failure.
        static_cast<void>(
            console::writeForUser(2, console::filledIn(console::translated("%s: cannot write the output: %s\n"),
                                                       {program, std::strerror(error)})));
        std::exit(kExitOutputFailed);
    }
    std::exit(status);
}

namespace {

std::size_t columnsOf(std::string_view utf8)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the others counts characters: a
    // two-byte Cyrillic letter is one column.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string wrapped(std::string_view text, std::size_t width)
{
    std::string lines;
    std::string line;
    std::size_t lineColumns = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const std::size_t wordColumns = columnsOf(word);
        // The 1 is the blank before the word: at width 79, a line of 70 columns still takes a word
        // of 8 (79) but not one of 9 (80). An empty line takes a word of any length.
        if (!line.empty() && lineColumns + 1 + wordColumns > width) {
            lines += line + "\n";
            line.clear();
            lineColumns = 0;
        }
        if (!line.empty()) {
            line += ' ';
            ++lineColumns;
        }
        line += word;
        lineColumns += wordColumns;
        // Steps over the blank; after the last word this passes the size and ends the loop.
        at = end + 1;
    }
    return lines + line + "\n";
}

std::string filled(std::string_view text)
{
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        // The empty test must precede front(), which needs a character. A final line without a
        // line end gains one.
        result += line.empty() || line.front() == ' ' ? std::string(line) + "\n" : wrapped(line, 79);
        at = end + 1;
    }
    return result;
}

namespace {

// The options that begin with `argument` ("--" and at least one letter).
std::vector<std::string_view> optionsBeginningWith(std::string_view argument, std::span<const std::string_view> options)
{
    std::vector<std::string_view> found;
    // A bare "--" is left out, since it would begin every long option.
    if (argument.size() > 2 && argument.substr(0, 2) == "--") {
        for (const std::string_view option : options) {
            if (option.substr(0, argument.size()) == argument) {
                found.push_back(option);
            }
        }
    }
    return found;
}

}  // namespace

std::string_view longOption(std::string_view argument, std::span<const std::string_view> options)
{
    // An exact match wins first, so an option that is also the beginning of a longer one can still
    // be named.
    for (const std::string_view option : options) {
        if (option == argument) {
            return option;
        }
    }
    const std::vector<std::string_view> found = optionsBeginningWith(argument, options);
    // The view returned points into the text of the options, not of the argument.
    return found.size() == 1 ? found.front() : std::string_view{};
}

std::string_view optionOf(std::string_view argument, std::span<const std::string_view> options)
{
    // Short options together, as getopt takes them: -h answers at once,
    // so -hv is -h; only -h is a short option.
    if (argument.size() > 1 && argument[0] == '-' && argument[1] == 'h') {
        for (const std::string_view option : options) {
            if (option == "--help") {
                return option;
            }
        }
    }
    return longOption(argument, options);
}

std::string whatIsWrongWith(std::string_view argument, std::span<const std::string_view> options)
{
    // "--help=yes": an option named before its '=' takes no argument.
    const std::size_t equals = argument.find('=');
    const bool longForm = argument.size() > 2 && argument.substr(0, 2) == "--";
    // For "--he=yes" the name is "--he", which longOption completes, so the message names
    // '--help'.
    const std::string_view name = longForm && equals != std::string_view::npos ? argument.substr(0, equals) : argument;
    if (name != argument) {
        const std::string_view option = longOption(name, options);
        if (!option.empty()) {
            return console::filledIn(console::translated("option '%s' doesn't allow an argument"), {option});
        }
    }
    const std::vector<std::string_view> found = optionsBeginningWith(name, options);
    if (found.size() > 1) {
        std::string what =
            console::filledIn(console::translated("option '%s' is ambiguous; possibilities:"), {argument});
        for (const std::string_view option : found) {
            what += " '" + std::string(option) + "'";
        }
        return what;
    }
    // Reached only after the ambiguous case, which also begins with "--". A lone "-" passes both
    // dash tests and counts as an operand.
    if (argument.size() > 2 && argument.substr(0, 2) == "--") {
        return console::filledIn(console::translated("unrecognized option '%s'"), {argument});
    }
    if (argument.size() > 1 && argument[0] == '-') {
        return console::filledIn(console::translated("invalid option -- '%s'"), {argument.substr(1, 1)});
    }
    return extraOperand(argument);
}

std::string extraOperand(std::string_view argument)
{
    return console::filledIn(console::translated("extra operand '%s'"), {argument});
}

void refuse(std::string_view program, const std::string& what)
{
    static_cast<void>(std::fflush(stdout));  // what came before, first
    // Standard error has nowhere to report its own failure.
    static_cast<void>(console::writeForUser(
        2, std::string(program) + ": " + what + "\n" +
               console::filledIn(console::translated("Try '%s --help' for more information.\n"), {program})));
    std::exit(kExitUsage);
}

}  // namespace bitlab
