/*
 * Ends a program with an answer or a refusal, and matches its arguments against a list of long
 * options. Matching runs from optionOf to longOption, which accepts an exact name or an unshared
 * beginning; whatIsWrongWith then words the message for an argument that matched nothing. The
 * option views handed back point into the caller's list, so that text must outlive them. answer
 * and refuse do not return: both end in std::exit.
 */
#include "conventions.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "exit_status.hpp"

namespace bitlab {

void answer(std::string_view program, const std::string& text, int status)
{
    // fputs may only fill the buffer, so the flush is what brings a write error to light while the
    // status can still be chosen.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) {
        // Standard error has nowhere to report its own failure.
        static_cast<void>(std::fprintf(stderr, "%.*s: cannot write the output: %s\n", static_cast<int>(program.size()),
                                       program.data(), std::strerror(errno)));
        std::exit(kExitOutputFailed);
    }
    std::exit(status);
}

namespace {

// The options that begin with `argument` ("--" and at least one letter).
std::vector<std::string_view> optionsBeginningWith(std::string_view argument, std::span<const std::string_view> options)
{
    std::vector<std::string_view> found;
    // More than two characters are required because a bare "--" would otherwise begin every long
    // option.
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
    // Exact names go first, so that an option which is also the beginning of a longer one can
    // still be chosen.
    for (const std::string_view option : options) {
        if (option == argument) {
            return option;
        }
    }
    const std::vector<std::string_view> found = optionsBeginningWith(argument, options);
    // Two or more matches give the same empty view as none; whatIsWrongWith searches again to tell
    // them apart.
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
    // "--help=yes" is cut to "--help" here; without an '=' the name is the whole argument.
    const std::string_view name = longForm && equals != std::string_view::npos ? argument.substr(0, equals) : argument;
    if (name != argument) {
        const std::string_view option = longOption(name, options);
        if (!option.empty()) {
            return "option '" + std::string(option) + "' doesn't allow an argument";
        }
    }
    const std::vector<std::string_view> found = optionsBeginningWith(name, options);
    if (found.size() > 1) {
        std::string what = "option '" + std::string(argument) + "' is ambiguous; possibilities:";
        for (const std::string_view option : found) {
            what += " '" + std::string(option) + "'";
        }
        return what;
    }
    if (argument.size() > 2 && argument.substr(0, 2) == "--") {
        return "unrecognized option '" + std::string(argument) + "'";
    }
    // A lone "-" fails the length test and is reported as an operand, while "-vh" is reported by
    // its first letter, 'v'.
    if (argument.size() > 1 && argument[0] == '-') {
        return "invalid option -- '" + std::string(argument.substr(1, 1)) + "'";
    }
    return extraOperand(argument);
}

std::string extraOperand(std::string_view argument)
{
    return "extra operand '" + std::string(argument) + "'";
}

void refuse(std::string_view program, const std::string& what)
{
    // The copy supplies the terminating NUL that %s needs and a string_view does not promise.
    const std::string name(program);
    // Standard error has nowhere to report its own failure.
    static_cast<void>(std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
                                   what.c_str(), name.c_str()));
    std::exit(kExitUsage);
}

}  // namespace bitlab
