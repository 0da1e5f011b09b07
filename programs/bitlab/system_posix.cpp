// The bitlab command on a POSIX system: a program started by fork and
// execv (never a shell), its end taken by waitpid.
#include "system.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "messages.hpp"

namespace bitlab::sys {

const std::string_view kProgramSuffix = "";
const char kSeparator = '/';

std::vector<std::string> ownArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::string ownFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isProgram(const std::string& path)
{
    return isFile(path) && ::access(path.c_str(), X_OK) == 0;
}

bool onATerminal()
{
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

TerminalSize terminalSize()
{
    TerminalSize size;
    struct winsize window{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
        size.columns = window.ws_col;
        size.rows = window.ws_row;
    }
    return size;
}

namespace {

void sayCannotStart(const std::string& path, int error)
{
    // Standard error has nowhere to report its own failure.
    static_cast<void>(console::writeForUser(
        2, console::filledIn(console::translated("bitlab: cannot start %s: %s\n"), {path, std::strerror(error)})));
}

}  // namespace

ProgramEnd runAndWait(const std::string& path)
{
    // Ctrl+C and Ctrl+\ are the program's while it runs: the menu ignores
    // them, the program gets back the menu's own handling.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    struct sigaction interrupt{};
    struct sigaction quit{};
    ::sigaction(SIGINT, &ignore, &interrupt);
    ::sigaction(SIGQUIT, &ignore, &quit);
    const pid_t child = ::fork();
    if (child == 0) {
        ::sigaction(SIGINT, &interrupt, nullptr);
        ::sigaction(SIGQUIT, &quit, nullptr);
        char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), arguments);
        sayCannotStart(path, errno);
        ::_exit(kExitCannotStart);
    }
    const int forkError = errno;
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &interrupt, nullptr);
    ::sigaction(SIGQUIT, &quit, nullptr);
    if (child < 0) {
        return {ProgramEnd::Kind::notStarted, 0, std::strerror(forkError)};
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return signal == SIGINT ? ProgramEnd{ProgramEnd::Kind::ctrlC, 0, ""}
                                : ProgramEnd{ProgramEnd::Kind::signal, 0, ::strsignal(signal)};
    }
    return {ProgramEnd::Kind::exited, WIFEXITED(status) ? WEXITSTATUS(status) : 0, ""};
}

int startInstead(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    sayCannotStart(path, errno);
    return kExitCannotStart;
}

// The console layer's line read shows the question again after Ctrl+Z
// and fg, as it shows any program's prompt.
void startMenu(std::string_view) {}

}  // namespace bitlab::sys
