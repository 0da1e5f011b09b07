// bitlab: the suite's own command. With --help it lists the twenty
// programs; alone, on a terminal, it offers them as a numbered menu,
// starts the one chosen and comes back to the menu when it ends (in a
// pipe or a script it prints the list, as --help does). `bitlab NAME
// [ARGS]` starts one of them, found beside this command or in the folder
// the suite was installed to, replacing this process (on Windows,
// starting it with its arguments quoted whole and waiting for it); never
// through a shell. `bitlab --site` says where the web site is: installed,
// or built from the sources beside this command's build.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <iostream>

#include "bitlab_catalog.hpp"
#include "conventions.hpp"
#include "exit_status.hpp"

#if defined(_WIN32)
// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include "windows_command_line.hpp"
#else
#include <signal.h>
#include <sys/ioctl.h>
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

constexpr std::string_view kOptions[] = {"--help", "--version", "--site"};

std::string helpText()
{
    return std::string(bitlab::kBitlabHelp);
}

#if defined(_WIN32)
// Paths and arguments are UTF-8 here and UTF-16 at the system's calls, so
// that a folder's name in any script reaches the system whole.
std::wstring wide(const std::string& text)
{
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string utf8(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
}

// The arguments as the user typed them, in UTF-8 (main's are in the ANSI
// code page, which may lack their characters).
std::vector<std::string> ownArguments()
{
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count && words != nullptr; ++i) {
        arguments.push_back(utf8(words[i]));
    }
    ::LocalFree(words);
    return arguments;
}

bool isFile(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isProgram(const std::string& path)
{
    return isFile(path);
}

// The folder of this command, from the system; "" when it does not say.
std::string ownFolder()
{
    wchar_t path[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    const std::string self = length > 0 && length < sizeof path / sizeof path[0] ? utf8(path) : std::string();
    const auto slash = self.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}
#else
bool isFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool isProgram(const std::string& path)
{
    return isFile(path) && ::access(path.c_str(), X_OK) == 0;
}

// The folder of this command, from the system; "" when it does not say.
std::string ownFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}
#endif

// A folder joined with a relative path, made plain ("a/bin/../share" is
// "a/share"), in UTF-8 on every system.
std::string joined(const std::string& folder, std::string_view relative)
{
    const std::filesystem::path base(std::u8string(folder.begin(), folder.end()));
    const std::u8string text = (base / std::u8string(relative.begin(), relative.end())).lexically_normal().u8string();
    return std::string(text.begin(), text.end());
}

// Where the web site is, when it is: installed beside this command's own
// folder as the install lays it out (a package may be packed for another
// prefix than the build's, and an installed tree may be moved), in the
// folder the build was configured to install to, or, for a bitlab built
// from the sources (SOURCES/build-*/bin), the web build's site beside its
// build (SOURCES/build-web/site).
int printSite()
{
    const std::string self = ownFolder();
    const std::string besideSelf = self.empty() ? std::string() : joined(self, bitlab::kSiteFromBinDir);
    const std::string configured(bitlab::kInstalledSiteDir);
    const std::string webBuild = self.empty() ? std::string() : joined(self, "../../build-web/site");
    for (const std::string& folder : {besideSelf, configured, webBuild}) {
        if (!folder.empty() && isFile(folder + kSeparator + "index.html")) {
            bitlab::answer("bitlab", folder + "\n", 0);
        }
    }
    const std::string looked =
        besideSelf.empty() || besideSelf == configured ? configured : besideSelf + " or " + configured;
    // Standard error has nowhere to report its own failure.
    static_cast<void>(std::fprintf(stderr,
                                   "bitlab: the web site is not installed in %s\n"
                                   "To build it from the sources (with Emscripten), in their folder:\n"
                                   "  cmake --preset web && cmake --build --preset web\n",
                                   looked.c_str()));
    return 1;
}

// The program's file beside this command, else in the installed folder.
std::string locate(std::string_view name)
{
    for (const std::string& folder : {ownFolder(), std::string(bitlab::kInstalledBinDir)}) {
        if (folder.empty()) {
            continue;
        }
        std::string path = folder + kSeparator + std::string(name) + std::string(kSuffix);
        if (isProgram(path)) {
            return path;
        }
    }
    return "";
}

// --- starting a program -----------------------------------------------------------

#if defined(_WIN32)
// While a program of the menu runs, Ctrl+C is the program's, not the menu's.
BOOL WINAPI leaveCtrlCToTheProgram(DWORD event)
{
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

// The system's words for its last error.
std::string lastError()
{
    wchar_t* words = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, ::GetLastError(), 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    std::string text = words != nullptr ? utf8(words) : std::string("unknown error");
    ::LocalFree(words);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

// Starts the program at `path` with `arguments` (its own name first), each
// quoted so that it arrives whole, and waits for its end: its exit status,
// or -1 with `error` set when it cannot start.
int startAndWait(const std::string& path, const std::vector<std::string>& arguments, std::string& error)
{
    std::wstring commandLine = wide(bitlab::windowsCommandLine(arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(wide(path).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                         &process) == FALSE) {
        error = lastError();
        return -1;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
#endif

// Starts the program and waits for its end, the menu unmoved by the Ctrl+C
// that stops the program. What its end was, for the menu to say; "" for
// its usual end.
std::string runAndWait(const bitlab::CatalogEntry& program, const std::string& path)
{
    const std::string name(program.name);
    // Its usual end is no news: groupfmt's and trickmenu's 1, any of spin32's.
    const auto endedWith = [&](int status) {
        const bool usual = program.usualStatus < 0 || status == program.usualStatus;
        return usual ? std::string() : name + " ended with exit status " + std::to_string(status) + ".";
    };
    std::cout.flush();
#if defined(_WIN32)
    ::SetConsoleCtrlHandler(leaveCtrlCToTheProgram, TRUE);
    std::string error;
    const int status = startAndWait(path, {path}, error);
    ::SetConsoleCtrlHandler(leaveCtrlCToTheProgram, FALSE);
    if (status == -1) {
        return "cannot start " + name + ": " + error;
    }
    return endedWith(status);
#else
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
        static_cast<void>(std::fprintf(stderr, "bitlab: cannot start %s: %s\n", path.c_str(), std::strerror(errno)));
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
    return endedWith(code);
#endif
}

// Starts the program with its arguments (its name first) in place of this
// command; on Windows, as a child whose status becomes this command's, its
// path first on its command line.
int start(const std::string& path, const std::vector<std::string>& arguments)
{
    // Before the program's output, so that ours does not come after it; a
    // failure here leaves nothing to do but start the program all the same.
    static_cast<void>(std::fflush(nullptr));
#if defined(_WIN32)
    std::vector<std::string> line = arguments;
    line[0] = path;
    std::string error;
    const int status = startAndWait(path, line, error);
    if (status != -1) {
        return status;
    }
    static_cast<void>(std::fprintf(stderr, "bitlab: cannot start %s: %s\n", path.c_str(), error.c_str()));
#else
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    static_cast<void>(std::fprintf(stderr, "bitlab: cannot start %s: %s\n", path.c_str(), std::strerror(errno)));
#endif
    return kExitCannotStart;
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

constexpr std::size_t kProgramCount = sizeof bitlab::kCatalog / sizeof bitlab::kCatalog[0];

// The terminal's columns and lines; 80 by 24 where it does not say.
struct TerminalSize {
    std::size_t columns = 80;
    std::size_t rows = 24;
};

TerminalSize terminalSize()
{
    TerminalSize size;
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info) != FALSE) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
        size.columns = columns > 0 ? static_cast<std::size_t>(columns) : size.columns;
        size.rows = rows > 0 ? static_cast<std::size_t>(rows) : size.rows;
    }
#else
    struct winsize window{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0 && window.ws_row > 0) {
        size.columns = window.ws_col;
        size.rows = window.ws_row;
    }
#endif
    return size;
}

// The text's words in lines of at most `width` characters (a longer word
// on a line of its own).
std::string wrapped(const std::string& text, std::size_t width)
{
    std::string lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return lines + line + "\n";
}

// The programs numbered, in as many columns as fit a line of the terminal
// (four at 80 columns, two at 40, one below 36), down each column first.
std::string programGrid(std::size_t columns)
{
    constexpr std::size_t kGap = 2;
    std::size_t longest = 0;
    for (const bitlab::CatalogEntry& program : bitlab::kCatalog) {
        longest = std::max(longest, program.name.size());
    }
    const std::size_t numberWidth = std::to_string(kProgramCount).size() + 1;  // "  1" to " 20"
    const std::size_t cell = numberWidth + 1 + longest + kGap;
    // The last column is left free: a line that fills the terminal wraps.
    const std::size_t perRow = std::max<std::size_t>(1, (columns - 1 + kGap) / cell);
    const std::size_t rows = (kProgramCount + perRow - 1) / perRow;
    std::string grid;
    for (std::size_t row = 0; row < rows; ++row) {
        std::string line;
        for (std::size_t at = row; at < kProgramCount; at += rows) {
            const std::string number = std::to_string(at + 1);
            std::string item =
                std::string(numberWidth - number.size(), ' ') + number + " " + std::string(bitlab::kCatalog[at].name);
            line += item + (at + rows < kProgramCount ? std::string(cell - item.size(), ' ') : std::string());
        }
        grid += line + "\n";
    }
    return grid;
}

// The list and how to choose, in the terminal's width; on a terminal too
// low for all of it (one column of twenty), the heading and the programs
// alone, with the question that follows them.
std::string menuList()
{
    const TerminalSize size = terminalSize();
    const std::size_t width = std::max<std::size_t>(size.columns, 2) - 1;
    const std::string heading = wrapped("bitlab: the twenty programs (bitlab --help says what each one shows)", width);
    std::string grid = programGrid(size.columns);
    const std::string how = wrapped("Type a program's number or name and Enter to start it; ? shows this list "
                                    "again; q, an empty line or Ctrl+D leaves.",
                                    width);
    // Below the list come an empty line, the line that says how the last
    // program ended and the question.
    const auto fits = [&size](const std::string& list) {
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')) + 3 <= size.rows;
    };
    std::string whole = heading + "\n" + grid + "\n" + how;
    if (fits(whole)) {
        return whole;
    }
    std::string brief = heading + grid;
    return fits(brief) ? brief : grid;
}

constexpr std::string_view kQuestion = "Program number or name (? lists them, q leaves): ";

// The program a menu answer names, by its number or its name; nullptr for
// none.
const bitlab::CatalogEntry* chosen(const std::string& answer)
{
    if (!answer.empty() && answer.size() <= 2 && answer.find_first_not_of("0123456789") == std::string::npos) {
        const auto number = static_cast<std::size_t>(std::stoi(answer));
        return number >= 1 && number <= kProgramCount ? &bitlab::kCatalog[number - 1] : nullptr;
    }
    return bitlab::findProgram(answer);
}

// The answer of a line read at the question. A carriage return in it was
// typed while a program had the terminal in its key mode (the Enter of
// the program's last wait): what stands before it was meant for that
// program, so the answer is what follows the last one.
std::string answerOf(const std::string& line)
{
    const std::size_t lastReturn = line.rfind('\r');
    return lastReturn == std::string::npos ? line : line.substr(lastReturn + 1);
}

// A text as the menu may show it back: each control character a '?'.
std::string shown(std::string text)
{
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            c = '?';
        }
    }
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

#if !defined(_WIN32)
// While the menu waits for an answer, Ctrl+Z and fg show its question
// again, as a shell shows its prompt; not while a program of it runs, nor
// from the background.
volatile sig_atomic_t atQuestion = 0;

void askAgainAfterFg(int)
{
    const int savedErrno = errno;
    if (atQuestion != 0 && ::tcgetpgrp(STDOUT_FILENO) == ::getpgrp()) {
        [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, kQuestion.data(), kQuestion.size());
    }
    errno = savedErrno;
}

void askAgainOnContinue()
{
    struct sigaction action{};
    action.sa_handler = askAgainAfterFg;
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGCONT, &action, nullptr);
}

void setAtQuestion(bool waiting)
{
    atQuestion = waiting ? 1 : 0;
}
#else
void askAgainOnContinue() {}
void setAtQuestion(bool) {}
#endif

// The menu: the list, a choice, the program, and after it the question
// again (the list on request), until q, an empty line or the end of input.
// What became of the last choice is said right above the question.
int runMenu()
{
    askAgainOnContinue();
    std::cout << menuList() << "\n";
    std::string said;
    for (;;) {
        std::cout << said << kQuestion << std::flush;
        std::string line;
        setAtQuestion(true);
        const bool answered = static_cast<bool>(std::getline(std::cin, line));
        setAtQuestion(false);
        if (!answered) {
            std::cout << std::endl;
            return 0;
        }
        const std::string answer = trimmed(answerOf(line));
        if (answer.empty() || answer == "q" || answer == "Q") {
            return 0;
        }
        if (answer == "?") {
            std::cout << "\n" << menuList() << "\n";
            said.clear();
            continue;
        }
        const bitlab::CatalogEntry* program = chosen(answer);
        if (program == nullptr) {
            said = "There is no program " + shown(answer) + ": type its number (1 to 20) or its name.\n";
            continue;
        }
        const std::string path = locate(program->name);
        const std::string end =
            path.empty() ? std::string(program->name) + " is not installed beside bitlab." : runAndWait(*program, path);
        said = end.empty() ? "" : end + "\n";
        std::cout << "\n";
    }
}

// No program named: the menu on a terminal, the list elsewhere.
int withoutProgram()
{
    if (onATerminal()) {
        return runMenu();
    }
    bitlab::answer("bitlab", helpText(), 0);
}

}  // namespace

// An exception here can only be std::bad_alloc, which ends the command as
// it should.
int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv)  // NOLINT(bugprone-exception-escape)
{
#if defined(_WIN32)
    const std::vector<std::string> arguments = ownArguments();
#else
    const std::vector<std::string> arguments(argv, argv + argc);
#endif
    std::size_t at = 1;  // the program's name, after bitlab's own option or "--"
    if (arguments.size() > 1 && arguments[1] == "--") {
        at = 2;
    } else if (arguments.size() > 1 && arguments[1].size() > 1 && arguments[1][0] == '-') {
        // The first option decides, as GNU's tools take them: --help and
        // --version answer whatever follows; --site takes nothing after it.
        const std::string& given = arguments[1];
        const std::string_view option = bitlab::optionOf(given, kOptions);
        if (option == "--help") {
            bitlab::answer("bitlab", helpText(), 0);
        }
        if (option == "--version") {
            bitlab::answer("bitlab", "bitlab " + std::string(bitlab::kVersion) + "\n", 0);
        }
        if (option == "--site") {
            if (arguments.size() > 2) {
                bitlab::refuse("bitlab", bitlab::extraOperand(arguments[2]));
            }
            return printSite();
        }
        bitlab::refuse("bitlab", bitlab::whatIsWrongWith(given, kOptions));
    }
    if (at >= arguments.size()) {
        return withoutProgram();
    }
    const std::string& name = arguments[at];
    if (bitlab::findProgram(name) == nullptr) {
        // Standard error has nowhere to report its own failure.
        static_cast<void>(std::fprintf(
            stderr, "bitlab: no such program: %s\nTry 'bitlab --help' for the list of programs.\n", name.c_str()));
        return kExitUsage;
    }
    const std::string path = locate(name);
    if (path.empty()) {
        // Standard error has nowhere to report its own failure.
        static_cast<void>(std::fprintf(stderr, "bitlab: %s is not installed beside bitlab or in %s\n", name.c_str(),
                                       std::string(bitlab::kInstalledBinDir).c_str()));
        return kExitCannotStart;
    }
    return start(path, std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end()));
}
