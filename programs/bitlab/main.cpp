// bitlab: the suite's own command. With --help it lists the twenty
// programs; alone, on a terminal, it offers them as a numbered menu,
// starts the one chosen and comes back to the menu when it ends (in a
// pipe or a script it prints the list, as --help does). `bitlab NAME
// [ARGS]` starts one of them, found beside this command or in the folder
// the suite was installed to, replacing this process (on Windows,
// starting it and waiting for it); never through a shell. `bitlab --site`
// says where the web site is installed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bitlab_catalog.hpp"
#include "conventions.hpp"
#include "exit_status.hpp"

#include <iostream>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using bitlab::kExitUsage;
constexpr int kExitCannotStart = 126;

#if defined(_WIN32)
constexpr std::string_view kSuffix = ".exe";
constexpr char kSeparator = '\\';
#else
constexpr std::string_view kSuffix = "";
constexpr char kSeparator = '/';
#endif

std::string helpText()
{
    return "Usage: bitlab [OPTION]... [PROGRAM [ARGS]...]\n" +
           bitlab::wrapped("Starts one of bitlab's twenty programs, which teach bit-level work on integers and "
                           "characters in a terminal, or lists them. A program also starts by its own name, and "
                           "answers --help and --version; Ctrl+C stops it.") +
           "\n" +
           bitlab::wrapped("Without a PROGRAM, on a terminal, bitlab shows the programs as a numbered menu, starts "
                           "the one chosen by its number or name, and comes back to the menu when it ends; q, an "
                           "empty line or Ctrl+D leaves. Elsewhere (a pipe, a script) it prints this help. After "
                           "--, the next argument is the program and the rest are its own.") +
           "\n"
           "  -h, --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "      --site     print the folder of the installed web site (open its\n"
           "                 index.html in a browser) and exit\n"
           "\n"
           "Programs:\n" +
           std::string(bitlab::kProgramList) + "\n" + bitlab::wrapped(bitlab::kBeyondAscii) +
           "\n"
           "Full documentation: man bitlab\n";
}

bool isFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// The folder of this command, from the system; "" when it does not say.
std::string ownFolder()
{
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self = length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
#else
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    std::string self = length > 0 && static_cast<std::size_t>(length) < sizeof path ? std::string(path, static_cast<std::size_t>(length)) : std::string();
#endif
    const auto slash = self.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

bool isProgram(const std::string& path)
{
#if defined(_WIN32)
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    return ::access(path.c_str(), X_OK) == 0;
#endif
}

// Where the web site is installed, when it is: beside this command's own
// folder as the install lays it out (a package may be packed for another
// prefix than the build's, and an installed tree may be moved), else in the
// folder the build was configured to install to.
int printSite()
{
    const std::string self = ownFolder();
    const std::string besideSelf =
        self.empty() ? std::string() : (std::filesystem::path(self) / bitlab::kSiteFromBinDir).lexically_normal().string();
    const std::string configured(bitlab::kInstalledSiteDir);
    for (const std::string& folder : {besideSelf, configured}) {
        if (!folder.empty() && isFile(folder + kSeparator + "index.html")) {
            bitlab::answer("bitlab", folder + "\n", 0);
        }
    }
    const std::string looked = besideSelf.empty() || besideSelf == configured ? configured : besideSelf + " or " + configured;
    std::fprintf(stderr, "bitlab: the web site is not installed in %s\n", looked.c_str());
    return 1;
}

// The program's file beside this command, else in the installed folder.
std::string locate(std::string_view name)
{
    for (const std::string& folder : {ownFolder(), std::string(bitlab::kInstalledBinDir)}) {
        if (folder.empty()) {
            continue;
        }
        const std::string path = folder + kSeparator + std::string(name) + std::string(kSuffix);
        if (isProgram(path)) {
            return path;
        }
    }
    return "";
}

// --- the menu ----------------------------------------------------------------

bool onATerminal()
{
#if defined(_WIN32)
    return _isatty(0) != 0 && _isatty(1) != 0;
#else
    return ::isatty(0) == 1 && ::isatty(1) == 1;
#endif
}

// The programs numbered, each with what it shows: "  1  showword      ...".
std::string numberedList()
{
    constexpr std::size_t kColumn = 20;
    std::string list = "The programs of bitlab:\n\n";
    int number = 0;
    for (const bitlab::CatalogEntry& program : bitlab::kCatalog) {
        std::string head = std::to_string(++number);
        head = std::string(4 - head.size(), ' ') + head + "  " + std::string(program.name);
        head += std::string(kColumn - head.size(), ' ');
        list += head + bitlab::wrapped(program.summary, kColumn).substr(kColumn);
    }
    return list;
}

// The program a menu answer names, by its number or its name; nullptr for
// none.
const bitlab::CatalogEntry* chosen(const std::string& answer)
{
    if (!answer.empty() && answer.size() <= 2 && answer.find_first_not_of("0123456789") == std::string::npos) {
        const auto number = static_cast<std::size_t>(std::stoi(answer));
        constexpr std::size_t kCount = sizeof bitlab::kCatalog / sizeof bitlab::kCatalog[0];
        return number >= 1 && number <= kCount ? &bitlab::kCatalog[number - 1] : nullptr;
    }
    return bitlab::findProgram(answer);
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

#if defined(_WIN32)
// While a program of the menu runs, Ctrl+C is the program's, not the menu's.
BOOL WINAPI leaveCtrlCToTheProgram(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}
#endif

// Starts the program and waits for its end, the menu unmoved by the Ctrl+C
// that stops the program. What its end was, for the menu to say; "" for
// status 0.
std::string runAndWait(const std::string& name, const std::string& path)
{
    std::cout.flush();
#if defined(_WIN32)
    ::SetConsoleCtrlHandler(leaveCtrlCToTheProgram, TRUE);
    const char* arguments[] = {path.c_str(), nullptr};
    const intptr_t status = _spawnv(_P_WAIT, path.c_str(), arguments);
    ::SetConsoleCtrlHandler(leaveCtrlCToTheProgram, FALSE);
    if (status == -1) {
        return "cannot start " + name + ": " + std::strerror(errno);
    }
    return status == 0 ? "" : name + " ended with exit status " + std::to_string(status) + ".";
#else
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction interrupt {};
    struct sigaction quit {};
    ::sigaction(SIGINT, &ignore, &interrupt);
    ::sigaction(SIGQUIT, &ignore, &quit);
    const pid_t child = ::fork();
    if (child == 0) {
        ::sigaction(SIGINT, &interrupt, nullptr);
        ::sigaction(SIGQUIT, &quit, nullptr);
        char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), arguments);
        std::fprintf(stderr, "bitlab: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
        ::_exit(kExitCannotStart);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGINT, &interrupt, nullptr);
    ::sigaction(SIGQUIT, &quit, nullptr);
    if (child < 0) {
        return "cannot start " + name + ": " + std::strerror(errno);
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGINT ? name + " was stopped by Ctrl+C."
                                          : name + " was stopped by a signal (" + ::strsignal(WTERMSIG(status)) + ").";
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return code == 0 ? "" : name + " ended with exit status " + std::to_string(code) + ".";
#endif
}

// The menu: the list, a choice, the program, and the list again, until q,
// an empty line or the end of input. What became of the last choice is
// said right above the question, where it stays in view.
int runMenu()
{
    std::string said;
    for (;;) {
        std::cout << numberedList() << "\n" << said << "Program number or name (q leaves): " << std::flush;
        std::string line;
        if (!std::getline(std::cin, line)) {
            std::cout << std::endl;
            return 0;
        }
        const std::string answer = trimmed(line);
        if (answer.empty() || answer == "q" || answer == "Q") {
            return 0;
        }
        const bitlab::CatalogEntry* program = chosen(answer);
        if (program == nullptr) {
            said = "There is no program " + answer + ": type its number (1 to 20) or its name.\n";
            continue;
        }
        const std::string path = locate(program->name);
        const std::string end = path.empty() ? std::string(program->name) + " is not installed beside bitlab."
                                             : runAndWait(std::string(program->name), path);
        said = end.empty() ? "" : end + "\n";
        std::cout << "\n";
    }
}

int start(const std::string& path, char** arguments)
{
    std::fflush(nullptr);
#if defined(_WIN32)
    const intptr_t status = _spawnv(_P_WAIT, path.c_str(), arguments);
    if (status != -1) {
        return static_cast<int>(status);
    }
#else
    ::execv(path.c_str(), arguments);
#endif
    std::fprintf(stderr, "bitlab: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return kExitCannotStart;
}

}  // namespace

// No program named: the menu on a terminal, the list elsewhere.
int withoutProgram()
{
    if (onATerminal()) {
        return runMenu();
    }
    bitlab::answer("bitlab", helpText(), 0);
}

int main(int argc, char** argv)
{
    int at = 1;  // the program's name, after bitlab's own option or "--"
    if (argc > 1 && std::string_view(argv[1]) == "--") {
        at = 2;
    } else if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0') {
        const std::string_view option = argv[1];
        if (argc > 2) {
            bitlab::refuse("bitlab", bitlab::whatIsWrongWith(argv[2]));
        }
        if (option == "--help" || option == "-h") {
            bitlab::answer("bitlab", helpText(), 0);
        }
        if (option == "--version") {
            bitlab::answer("bitlab", "bitlab " + std::string(bitlab::kVersion) + "\n", 0);
        }
        if (option == "--site") {
            return printSite();
        }
        bitlab::refuse("bitlab", bitlab::whatIsWrongWith(option));
    }
    if (at >= argc) {
        return withoutProgram();
    }
    const std::string_view name = argv[at];
    if (bitlab::findProgram(name) == nullptr) {
        std::fprintf(stderr, "bitlab: no such program: %s\nTry 'bitlab --help' for the list of programs.\n", argv[at]);
        return kExitUsage;
    }
    const std::string path = locate(name);
    if (path.empty()) {
        std::fprintf(stderr, "bitlab: %s is not installed beside bitlab or in %s\n", argv[at],
                     std::string(bitlab::kInstalledBinDir).c_str());
        return kExitCannotStart;
    }
    return start(path, argv + at);
}
