// What the bitlab command asks of the system: its own arguments and
// folder, files, the terminal, and starting a program. One file for each
// system gives these (system_posix.cpp, system_windows.cpp); the build
// picks the one, so that the command and its menu hold no code for one
// system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bitlab::sys {

// A program that cannot be started: the shells' status for the same.
inline constexpr int kExitCannotStart = 126;

// What a program's file name ends in (".exe" on Windows), and the folder
// separator of the system's paths.
extern const std::string_view kProgramSuffix;
extern const char kSeparator;

// The command's arguments, its name first, in UTF-8.
std::vector<std::string> ownArguments(int argc, char** argv);

// The folder of this command, from the system; "" when it does not say.
std::string ownFolder();

bool isFile(const std::string& path);
// A file this user may start.
bool isProgram(const std::string& path);

// Standard input and output are both a terminal.
bool onATerminal();

// The terminal's columns and lines; 80 by 24 where it does not say.
struct TerminalSize {
    std::size_t columns = 80;
    std::size_t rows = 24;
};
TerminalSize terminalSize();

// How a program started by the menu ended.
struct ProgramEnd {
    enum class Kind {
        exited,      // with `status`
        ctrlC,       // stopped by Ctrl+C
        signal,      // stopped by the signal `detail` names
        notStarted,  // could not start, for the reason in `detail`
    };
    Kind kind = Kind::exited;
    int status = 0;
    std::string detail;
};

// Starts the program at `path` and waits for its end, the menu unmoved by
// the Ctrl+C that stops the program.
ProgramEnd runAndWait(const std::string& path);

// Starts the program at `path` with its arguments (its name first) in
// place of this command; on Windows, as a child whose status becomes this
// command's, its path first on its command line. Returns only when it
// cannot start, having said why: kExitCannotStart.
int startInstead(const std::string& path, const std::vector<std::string>& arguments);

// The menu begins, asking `question`. (Where the system stops programs,
// Ctrl+Z and fg at the question show it again: the console layer's line
// read does, as for any program's prompt.) Where Ctrl+C reaches every process of the console
// (Windows), each one in its own time, the menu leaves Ctrl+C to the
// programs it starts from now on, so that a program's Ctrl+C that reaches
// the menu late cannot end it; at the question, Ctrl+C ends the menu.
void startMenu(std::string_view question);

}  // namespace bitlab::sys
