/*
 * Quotes each argument on its own and joins the results, holding back every run of backslashes
 * until what follows shows how many to write.
 */
#include "windows_command_line.hpp"

namespace bitlab {

std::string quotedForWindows(std::string_view argument)
{
    // An empty argument needs the quotes too, or it would vanish from the line.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes stand for themselves unless a quote follows them.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');  // before the closing quote
    return quoted + "\"";
}

std::string windowsCommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) {
            line += ' ';
        }
        line += quotedForWindows(argument);
    }
    return line;
}

}  // namespace bitlab
