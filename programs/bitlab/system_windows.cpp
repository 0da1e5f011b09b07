// The bitlab command on Windows: a program started by CreateProcessW with
// its arguments quoted whole (never through a shell), its end waited for.
// Paths and arguments are UTF-8 here and UTF-16 at the system's calls, so
// that a folder's name in any script reaches the system whole.
#include "system.hpp"

#include <cstdio>

// windows.h first: shellapi.h builds on it.
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include "messages.hpp"
#include "windows_command_line.hpp"

namespace bitlab::sys {

const std::string_view kProgramSuffix = ".exe";
const char kSeparator = '\\';

namespace {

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
    std::wstring commandLine = wide(windowsCommandLine(arguments));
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

// Ctrl+C and Ctrl+Break while a program of the menu runs are the
// program's, not the menu's. The console calls each process's handler on
// a thread of its own, in no order: the menu's call for the press that
// stopped a program can come after the program has ended and the menu has
// gone on, so the menu keeps count of the calls it still owes its
// programs. A press at the question, owed to none, is left to the console
// layer's handler, which ends the menu as it ends any program.
struct CtrlCCount {
    SRWLOCK lock = SRWLOCK_INIT;
    bool programRuns = false;
    int callsDuringTheRun = 0;
    int callsOwed = 0;
};
CtrlCCount ctrlC;

BOOL WINAPI leaveCtrlCToThePrograms(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    ::AcquireSRWLockExclusive(&ctrlC.lock);
    bool programs = true;
    if (ctrlC.programRuns) {
        ++ctrlC.callsDuringTheRun;
    } else if (ctrlC.callsOwed > 0) {
        --ctrlC.callsOwed;
    } else {
        programs = false;
    }
    ::ReleaseSRWLockExclusive(&ctrlC.lock);
    return programs ? TRUE : FALSE;
}

void noteProgramRuns()
{
    ::AcquireSRWLockExclusive(&ctrlC.lock);
    ctrlC.programRuns = true;
    ctrlC.callsDuringTheRun = 0;
    ::ReleaseSRWLockExclusive(&ctrlC.lock);
}

// A program stopped by Ctrl+C had its press: the menu's call for it is
// still owed when it has not come during the run.
void noteProgramEnded(bool stoppedByCtrlC)
{
    ::AcquireSRWLockExclusive(&ctrlC.lock);
    ctrlC.programRuns = false;
    ctrlC.callsOwed = stoppedByCtrlC && ctrlC.callsDuringTheRun == 0 ? 1 : 0;
    ::ReleaseSRWLockExclusive(&ctrlC.lock);
}

}  // namespace

// main's arguments are in the ANSI code page, which may lack their
// characters: the command line as the user typed it instead.
std::vector<std::string> ownArguments(int, char**)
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

std::string ownFolder()
{
    wchar_t path[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
    const std::string self = length > 0 && length < sizeof path / sizeof path[0] ? utf8(path) : std::string();
    const auto slash = self.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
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

bool onATerminal()
{
    return _isatty(0) != 0 && _isatty(1) != 0;
}

TerminalSize terminalSize()
{
    TerminalSize size;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info) != FALSE) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
        size.columns = columns > 0 ? static_cast<std::size_t>(columns) : size.columns;
        size.rows = rows > 0 ? static_cast<std::size_t>(rows) : size.rows;
    }
    return size;
}

ProgramEnd runAndWait(const std::string& path)
{
    std::string error;
    noteProgramRuns();
    const int status = startAndWait(path, {path}, error);
    // The status a console program ends with when Ctrl+C ends it.
    const bool stoppedByCtrlC = static_cast<DWORD>(status) == static_cast<DWORD>(STATUS_CONTROL_C_EXIT);
    noteProgramEnded(stoppedByCtrlC);
    if (status == -1) {
        return {ProgramEnd::Kind::notStarted, 0, error};
    }
    if (stoppedByCtrlC) {
        return {ProgramEnd::Kind::ctrlC, 0, ""};
    }
    return {ProgramEnd::Kind::exited, status, ""};
}

int startInstead(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> line = arguments;
    line[0] = path;
    std::string error;
    const int status = startAndWait(path, line, error);
    if (status != -1) {
        return status;
    }
    // Standard error has nowhere to report its own failure.
    static_cast<void>(console::writeForUser(
        2, console::filledIn(console::translated("bitlab: cannot start %s: %s\n"), {path, error})));
    return kExitCannotStart;
}

// A console has no Ctrl+Z that stops a program.
void startMenu(std::string_view)
{
    ::SetConsoleCtrlHandler(leaveCtrlCToThePrograms, TRUE);
}

}  // namespace bitlab::sys
