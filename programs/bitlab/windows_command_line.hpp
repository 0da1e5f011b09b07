// The command line that Windows hands a program is one string, which the
// program's C runtime splits into its arguments again. To start a program
// with arguments that arrive whole (blanks, quotes, backslashes), each is
// quoted as those runtimes split them:
//   - an argument without blanks, tabs, line ends or quotes stays as it is;
//   - any other is put in quotes; inside, backslashes before a quote are
//     doubled and the quote escaped by one more, and backslashes before the
//     closing quote are doubled; other backslashes stay as they are.
// Pure text, so that it is tested on every platform.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bitlab {

// One argument, quoted where it needs to be.
std::string quotedForWindows(std::string_view argument);

// The program's path and its arguments as one command line: each quoted,
// one blank between them.
std::string windowsCommandLine(const std::vector<std::string>& arguments);

}  // namespace bitlab
