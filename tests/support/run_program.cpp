#include "run_program.hpp"

#include "build_tree.hpp"
#include "child_set_up.hpp"
#include "clock.hpp"
#include "descriptor.hpp"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace bitlab::test {
namespace {

// A file in memory holding `contents`, read from its start; closed on exec
// unless duplicated onto a standard descriptor.
Descriptor memoryFile(const char* name, const std::string& contents)
{
    Descriptor fd(::memfd_create(name, MFD_CLOEXEC));
    if (!fd.open()) {
        throw std::runtime_error(std::string("memfd_create failed: ") + std::strerror(errno));
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd.get(), contents.data() + done, contents.size() - done);
        if (n <= 0) {
            throw std::runtime_error(std::string("cannot write the memory file: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd.get(), 0, SEEK_SET);
    return fd;
}

std::string readWhole(int fd)
{
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::string unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

// The recorder's notes; an offset of "?" (standard output was not a file,
// which the recorder said on standard error) becomes -1.
std::vector<HostEvent> parseEvents(const std::string& log)
{
    std::vector<HostEvent> events;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        const std::string offset = line.substr(0, tab);
        events.push_back({offset == "?" ? -1 : std::stol(offset), unescaped(line.substr(tab + 1))});
    }
    return events;
}

// Any new process or thread ends the process with SIGSYS: the system
// calls that make one on this architecture (fork and vfork exist on some
// only; clone3 has the same number on all).
// The architecture of this build's system calls, as seccomp names it: a
// call made through another (a 32-bit one on x86-64) has other numbers,
// so the filter kills it rather than let it pass untested.
#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#elif defined(__arm__)
constexpr unsigned kAuditArch = AUDIT_ARCH_ARM;
#elif defined(__s390x__)
constexpr unsigned kAuditArch = AUDIT_ARCH_S390X;
#elif defined(__i386__)
constexpr unsigned kAuditArch = AUDIT_ARCH_I386;
#else
#error "the seccomp architecture of this machine is not named here"
#endif

// Installs a filter that kills the process at any call that starts a
// process or a thread; false (errno set) when the system refuses it.
bool forbidNewProcesses()
{
    std::vector<long> calls = {SYS_clone, 435 /* clone3 */};
#if defined(SYS_fork)
    calls.push_back(SYS_fork);
#endif
#if defined(SYS_vfork)
    calls.push_back(SYS_vfork);
#endif
    std::vector<struct sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
                                              BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
                                              BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
                                              BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr))};
#if defined(__x86_64__)
    // The x32 calls share the architecture, their numbers marked by a bit.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, static_cast<unsigned char>(calls.size() + 1), 0));
#endif
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // A match jumps over the remaining tests and the allow, to the kill.
        const auto toKill = static_cast<unsigned char>(calls.size() - i);
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(calls[i]), toKill, 0));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// What a child that cannot forbid new processes ends with, after a line on
// standard error: never a run that looks like a pass.
constexpr int kExitNoFilter = kExitSetUpFailed;

void pauseAMillisecond()
{
    struct timespec pause = {0, 1000000};
    ::nanosleep(&pause, nullptr);
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), X_OK) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The words of an environment variable, split at blanks; none when unset.
std::vector<std::string> wordsOf(const char* variable)
{
    std::vector<std::string> words;
    const char* value = std::getenv(variable);
    std::istringstream split(value != nullptr ? value : "");
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    return words;
}

// --- the child ------------------------------------------------------------------

// The descriptors a run needs, made before the fork.
struct Descriptors {
    Descriptor in;        // standard input: a memory file or a pipe's reading end
    Descriptor feed;      // with input parts: the pipe's writing end
    Descriptor out;       // what standard output is captured in
    Descriptor outputTo;  // RunOptions::outputTo opened, when given
    Descriptor err;
    Descriptor log;  // the recorder's notes
};

Descriptors openDescriptors(const std::string& input, const RunOptions& options)
{
    Descriptors d;
    if (!options.inputParts.empty()) {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe failed: ") + std::strerror(errno));
        }
        d.in.reset(ends[0]);
        d.feed.reset(ends[1]);
    } else {
        d.in = memoryFile("stdin", input);
    }
    d.out = memoryFile("stdout", "");
    d.err = memoryFile("stderr", "");
    d.log = memoryFile("events", "");
    if (!options.outputTo.empty() && options.outputTo != "-") {
        d.outputTo.reset(::open(options.outputTo.c_str(), O_WRONLY | O_CLOEXEC));
        if (!d.outputTo.open()) {
            throw std::runtime_error("cannot open " + options.outputTo +
                                     " for standard output: " + std::strerror(errno));
        }
    }
    return d;
}

// How the program is started: a Windows program under Wine, a web program
// in node, a program of another architecture under its emulator.
std::vector<std::string> commandLine(const std::string& path, const RunOptions& options)
{
    std::vector<std::string> command;
    if (endsWith(path, ".exe")) {
        command = {"wine"};
    } else if (endsWith(path, ".js")) {
        command = {"node", path.substr(0, path.rfind('/') + 1) + "node_run.js"};
    } else {
        command = emulator();
    }
    command.push_back(path);
    command.insert(command.end(), options.arguments.begin(), options.arguments.end());
    return command;
}

// In the child: its standard descriptors, limits and environment, then
// the program.
[[noreturn]] void startChild(const std::vector<std::string>& command, const RunOptions& options, const Descriptors& d)
{
    ::setsid();  // no controlling terminal: key waits return at once
    setUpOrEnd(::dup2(d.in.get(), 0) == 0, "make its standard input");
    if (options.outputTo == "-") {
        ::close(1);
    } else {
        setUpOrEnd(::dup2(d.outputTo.open() ? d.outputTo.get() : d.out.get(), 1) == 1, "make its standard output");
    }
    setUpOrEnd(::dup2(d.err.get(), 2) == 2, "make its standard error");
    setUpOrEnd(::dup2(d.log.get(), 3) == 3, "make its descriptor of events");
    ::setenv("BITLAB_EVENTS_FD", "3", 1);
    ::unsetenv("BITLAB_DELAYS");  // the test's own choice, below, or none
    // The project's own messages in English, as the cases write them, in
    // whatever locale the suite runs: LC_ALL's locale (which would decide
    // the messages too) moves to LANG, the rest of the locale kept.
    if (const char* all = std::getenv("LC_ALL"); all != nullptr && *all != '\0') {
        ::setenv("LANG", all, 1);
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LANGUAGE");
    ::setenv("LC_MESSAGES", "C", 1);
    for (const std::string& setting : options.environment) {
        ::putenv(const_cast<char*>(setting.c_str()));
    }
    ::close_range(4, ~0u, 0);  // whatever the test process held open
    if (options.addressSpaceLimit != 0) {
        const auto bytes = static_cast<rlim_t>(options.addressSpaceLimit);
        const struct rlimit limit = {bytes, bytes};
        setUpOrEnd(::setrlimit(RLIMIT_AS, &limit) == 0, "limit its address space");
    }
    if (options.forbidNewProcesses) {
        // LeakSanitizer's end-of-run scan starts a thread of its own.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        if (!forbidNewProcesses()) {
            const std::string line = std::string("cannot forbid new processes: ") + std::strerror(errno) + "\n";
            [[maybe_unused]] const ssize_t written = ::write(2, line.data(), line.size());
            ::_exit(kExitNoFilter);
        }
    }
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// --- feeding and waiting ----------------------------------------------------------

// Whether `child` sleeps in the system now: a delay.
bool sleeping(pid_t child)
{
    std::string text;
    const long call = systemCallOf(child, text);
#if defined(SYS_nanosleep)
    if (call == SYS_nanosleep) {
        return true;
    }
#endif
    return call == SYS_clock_nanosleep;
}

enum class ReadState { Waiting, NotYet, NotVisible };

// Whether `child` is blocked in read(0, ...) with nothing left in the pipe
// whose reading end is `unread`: /proc/PID/syscall begins with the number
// of the system call it is in (this architecture's own) and its first
// argument.
ReadState waitingInRead(pid_t child, int unread)
{
    std::string text;
    if (systemCallOf(child, text) < 0 && text.empty()) {
        return ReadState::NotVisible;
    }
    int left = -1;
    const bool empty = ::ioctl(unread, FIONREAD, &left) == 0 && left == 0;
    return empty && inReadOfStandardInput(child) ? ReadState::Waiting : ReadState::NotYet;
}

bool exited(pid_t child, int& status)
{
    return ::waitpid(child, &status, WNOHANG) == child;
}

// Writes each input part once the child waits in a read with the pipe
// empty. True when the child has ended meanwhile (its status in `status`).
bool feedParts(pid_t child, const RunOptions& options, const Descriptors& d, double deadline, int& status,
               RunResult& result)
{
    for (const std::string& part : options.inputParts) {
        ReadState state = ReadState::NotYet;
        while (now() <= deadline && (state = waitingInRead(child, d.in.get())) == ReadState::NotYet) {
            if (exited(child, status)) {
                return true;
            }
            pauseAMillisecond();
        }
        if (state != ReadState::Waiting ||
            ::write(d.feed.get(), part.data(), part.size()) != static_cast<ssize_t>(part.size())) {
            result.readsNotVisible = state == ReadState::NotVisible;
            return false;
        }
    }
    return false;
}

// Waits for the child's end, killing it at the deadline (or at once when
// its reads could not be seen, or in its first delay when asked to).
void waitForEnd(pid_t child, const RunOptions& options, double deadline, int& status, RunResult& result)
{
    while (!exited(child, status)) {
        if (options.stopAtFirstDelay && sleeping(child)) {
            result.delayed = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return;
        }
        if (result.readsNotVisible || now() > deadline) {
            result.timedOut = !result.readsNotVisible;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return;
        }
        pauseAMillisecond();
    }
}

}  // namespace

std::vector<std::string> emulator()
{
    return wordsOf("BITLAB_EMULATOR");
}

std::string RunResult::transcript() const
{
    std::string text;
    std::size_t at = 0;
    for (const HostEvent& e : events) {
        const auto upTo = e.offset < 0 ? at : std::min(out.size(), static_cast<std::size_t>(e.offset));
        if (upTo > at) {
            text += out.substr(at, upTo - at);
            at = upTo;
        }
        text += hostEvent(e.event);
    }
    return text + out.substr(at);
}

const char* windowsBuild()
{
    const char* tree = std::getenv("BITLAB_WINDOWS_BUILD");
    return tree != nullptr && *tree != '\0' ? tree : nullptr;
}

const char* webBuild()
{
    const char* tree = std::getenv("BITLAB_WEB_BUILD");
    return tree != nullptr && *tree != '\0' ? tree : nullptr;
}

bool checksBytesAlone()
{
    return windowsBuild() != nullptr || webBuild() != nullptr;
}

std::string withoutCarriageReturns(const std::string& out)
{
    if (windowsBuild() == nullptr) {
        return out;
    }
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) {
            text += out[i];
        }
    }
    return text;
}

std::string withoutEvents(const std::string& transcript)
{
    std::string text;
    std::size_t at = 0;
    for (auto mark = transcript.find(kEventOpen); mark != std::string::npos; mark = transcript.find(kEventOpen, at)) {
        const auto end = transcript.find(kEventClose, mark);
        if (end == std::string::npos) {
            break;
        }
        text += transcript.substr(at, mark - at);
        at = end + kEventClose.size();
    }
    return text + transcript.substr(at);
}

const char* crossBuild()
{
    const char* tree = std::getenv("BITLAB_CROSS_BUILD");
    return tree != nullptr && *tree != '\0' ? tree : nullptr;
}

namespace {

// The tree whose programs are under test: another platform's or
// architecture's build, or this one.
std::string programTree()
{
    if (windowsBuild() != nullptr) {
        return windowsBuild();
    }
    return crossBuild() != nullptr ? crossBuild() : buildTree();
}

}  // namespace

std::string programPath(const std::string& name)
{
    if (webBuild() != nullptr) {
        return std::string(webBuild()) + "/bin/" + name + ".js";
    }
    const std::string suffix = windowsBuild() != nullptr ? ".exe" : "";
    const std::string recorded = programTree() + "/recorded/" + name + suffix;
    return exists(recorded) ? recorded : realProgramPath(name);
}

// The number of the system call `process` is in now, from the start of
// /proc/PID/syscall, and its text; -1 when the system does not show it.
long systemCallOf(int process, std::string& text)
{
    const int fd = ::open(("/proc/" + std::to_string(process) + "/syscall").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char buffer[128] = {};
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    text = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    char* end = nullptr;
    const long number = std::strtol(buffer, &end, 10);
    return n > 0 && end != buffer ? number : -1;
}

bool inReadOfStandardInput(int process)
{
    std::string text;
    systemCallOf(process, text);
    // A line read on a terminal waits in pselect for standard input alone
    // (its first argument, the highest descriptor plus one, is 1).
    return text.rfind(std::to_string(SYS_read) + " 0x0 ", 0) == 0 ||
           text.rfind(std::to_string(SYS_pselect6) + " 0x1 ", 0) == 0;
}

bool asleep(int process)
{
    std::string text;
    const long call = systemCallOf(process, text);
    return call == SYS_clock_nanosleep || call == SYS_nanosleep;
}

bool newProcessesCanBeForbidden()
{
    static const bool can = [] {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(forbidNewProcesses() ? 0 : 1);
        }
        int status = -1;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return can;
}

bool systemCallsVisible()
{
    static const bool visible = [] {
        const pid_t child = ::fork();
        if (child == 0) {
            ::pause();
            ::_exit(0);
        }
        if (child < 0) {
            return false;
        }
        std::string text;
        const double deadline = now() + 5.0;
        while (systemCallOf(child, text) < 0 && now() < deadline) {
            pauseAMillisecond();  // until it blocks in pause, or the system shows nothing
        }
        const bool seen = systemCallOf(child, text) >= 0;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return seen;
    }();
    return visible;
}

namespace {

// A preload of the test tools, "" where the programs cannot take one.
std::string preloadLibrary(const std::string& name)
{
    const std::string library = programTree() + "/test-tools/libbitlab_" + name + ".so";
    return windowsBuild() == nullptr && webBuild() == nullptr && ::access(library.c_str(), R_OK) == 0 ? library : "";
}

}  // namespace

std::string fixedTimeLibrary()
{
    return preloadLibrary("fixed_time");
}

std::string refusedModesLibrary()
{
    return preloadLibrary("refused_modes");
}

std::string realProgramPath(const std::string& name)
{
    const std::string suffix = windowsBuild() != nullptr ? ".exe" : "";
    return programTree() + "/bin/" + name + suffix;
}

namespace {

RunResult runOnce(const std::string& path, const std::string& input, const RunOptions& options)
{
    const std::vector<std::string> command = commandLine(path, options);
    const Descriptors descriptors = openDescriptors(input, options);
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
    }
    if (child == 0) {
        startChild(command, options, descriptors);
    }

    RunResult result;
    const double deadline = now() + options.timeoutSeconds;
    int status = 0;
    if (!feedParts(child, options, descriptors, deadline, status, result)) {
        waitForEnd(child, options, deadline, status, result);
    }
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = readWhole(descriptors.out.get());
    result.err = readWhole(descriptors.err.get());
    result.events = parseEvents(readWhole(descriptors.log.get()));
    return result;
}

}  // namespace

RunResult runProgram(const std::string& path, const std::string& input, const RunOptions& options)
{
    RunResult result = runOnce(path, input, options);
    // Wine on a loaded machine was seen once to end a program at its very
    // start, with status 1 and not a byte on either stream, which no run of
    // ours gives (every one writes before it ends). Such a start of a
    // Windows program is made once more, and the test's log says so.
    if (endsWith(path, ".exe") && result.exitStatus == 1 && result.out.empty() && result.err.empty() &&
        !result.timedOut) {
        static_cast<void>(std::fprintf(stderr,
                                       "runProgram: wine ended %s at its start with status 1 and no output; "
                                       "starting it once more\n",
                                       path.c_str()));
        result = runOnce(path, input, options);
    }
    return result;
}

}  // namespace bitlab::test
