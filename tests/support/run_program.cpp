#include "run_program.hpp"

#include "build_tree.hpp"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace bitlab::test {
namespace {

int memoryFile(const char* name, const std::string& contents)
{
    const int fd = ::memfd_create(name, 0);
    if (fd < 0) {
        throw std::runtime_error("memfd_create failed");
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) {
            throw std::runtime_error("write failed");
        }
        done += static_cast<std::size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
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

std::vector<HostEvent> parseEvents(const std::string& log)
{
    std::vector<HostEvent> events;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) {
            continue;
        }
        events.push_back({std::stol(line.substr(0, tab)), unescaped(line.substr(tab + 1))});
    }
    return events;
}

// Any clone, fork or vfork ends the process with SIGSYS.
void forbidNewProcesses()
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fork, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_vfork, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 435 /* clone3 */, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program);
}

double now()
{
    struct timespec t;
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool exists(const std::string& path)
{
    return ::access(path.c_str(), X_OK) == 0;
}

enum class ReadState { Waiting, NotYet, NotVisible };

// Whether `child` is blocked in read(0, ...) with nothing left in the pipe
// whose reading end is `unread`: the system call's number (0 on x86-64)
// and first argument in /proc/PID/syscall.
ReadState waitingInRead(pid_t child, int unread)
{
    const int fd = ::open(("/proc/" + std::to_string(child) + "/syscall").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return ReadState::NotVisible;
    }
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n < 0) {
        return ReadState::NotVisible;
    }
    int left = -1;
    const bool empty = ::ioctl(unread, FIONREAD, &left) == 0 && left == 0;
    return empty && std::string(text).rfind("0 0x0 ", 0) == 0 ? ReadState::Waiting : ReadState::NotYet;
}

bool exited(pid_t child, int& status)
{
    return ::waitpid(child, &status, WNOHANG) == child;
}

}  // namespace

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

std::string programPath(const std::string& name)
{
    if (webBuild() != nullptr) {
        return std::string(webBuild()) + "/bin/" + name + ".js";
    }
    const std::string tree = windowsBuild() != nullptr ? std::string(windowsBuild()) : buildTree();
    const std::string suffix = windowsBuild() != nullptr ? ".exe" : "";
    const std::string recorded = tree + "/recorded/" + name + suffix;
    return exists(recorded) ? recorded : realProgramPath(name);
}

std::string realProgramPath(const std::string& name)
{
    if (windowsBuild() != nullptr) {
        return std::string(windowsBuild()) + "/bin/" + name + ".exe";
    }
    return buildTree() + "/bin/" + name;
}

RunResult runProgram(const std::string& path, const std::string& input, const RunOptions& options)
{
    int feed[2] = {-1, -1};
    const bool throughPipe = !options.inputParts.empty();
    if (throughPipe && ::pipe2(feed, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const int in = throughPipe ? feed[0] : memoryFile("stdin", input);
    const int out = memoryFile("stdout", "");
    const int err = memoryFile("stderr", "");
    const int log = memoryFile("events", "");

    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();  // no controlling terminal: key waits return at once
        ::dup2(in, 0);
        ::dup2(out, 1);
        if (options.outputTo == "-") {
            ::close(1);
        } else if (!options.outputTo.empty()) {
            const int to = ::open(options.outputTo.c_str(), O_WRONLY | O_CLOEXEC);
            ::dup2(to, 1);
        }
        if (options.addressSpaceLimit != 0) {
            const struct rlimit limit = {options.addressSpaceLimit, options.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::dup2(err, 2);
        ::dup2(log, 3);
        for (int fd = 4; fd < 64; ++fd) {
            ::close(fd);
        }
        if (options.forbidNewProcesses) {
            // LeakSanitizer's end-of-run scan starts a thread of its own.
            ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
            forbidNewProcesses();
        }
        // A Windows program runs under Wine, a web program in node, every
        // standard stream redirected.
        const auto endsWith = [&path](const std::string& suffix) {
            return path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        std::vector<char*> argv;
        const std::string nodeRunner = path.substr(0, path.rfind('/') + 1) + "node_run.js";
        if (endsWith(".exe")) {
            argv.push_back(const_cast<char*>("wine"));
        } else if (endsWith(".js")) {
            argv.push_back(const_cast<char*>("node"));
            argv.push_back(const_cast<char*>(nodeRunner.c_str()));
        }
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const std::string& argument : options.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    RunResult result;
    const double deadline = now() + options.timeoutSeconds;
    int status = 0;
    bool ended = false;
    for (const std::string& part : options.inputParts) {
        ReadState state = ReadState::NotYet;
        while (!(ended = exited(child, status)) && now() <= deadline &&
               (state = waitingInRead(child, feed[0])) == ReadState::NotYet) {
            struct timespec pause = {0, 1000000};
            ::nanosleep(&pause, nullptr);
        }
        if (ended || state != ReadState::Waiting ||
            ::write(feed[1], part.data(), part.size()) != static_cast<ssize_t>(part.size())) {
            result.readsNotVisible = state == ReadState::NotVisible;
            break;
        }
    }
    for (;;) {
        if (ended || exited(child, status)) {
            break;
        }
        if (result.readsNotVisible) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        if (now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        struct timespec pause = {0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.out = readWhole(out);
    result.err = readWhole(err);
    result.events = parseEvents(readWhole(log));
    for (const int fd : {in, out, err, log, feed[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return result;
}

}  // namespace bitlab::test
