// Where the suite's programs and its web site are: beside this command, or
// where the suite was installed.
#pragma once

#include <string>
#include <string_view>

namespace bitlab {

// The program's file beside this command, else in the installed folder;
// "" where it is in neither.
std::string locate(std::string_view name);

// The folder of the web site, when there is one; "" with `looked` set to
// the folders it was looked for in, when there is none.
std::string siteFolder(std::string& looked);

}  // namespace bitlab
