// The exit statuses of the suite's own conventions, each named once: the
// programs' --help and --version, and the bitlab command.
#pragma once

#include "console_host.hpp"

namespace bitlab {

// A bad option or argument.
inline constexpr int kExitUsage = 2;
// The output cannot be written: the console layer's status for the same.
inline constexpr int kExitOutputFailed = console::kExitOutputFailed;

}  // namespace bitlab
