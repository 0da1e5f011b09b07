/*
 * Runs a program on a pseudo-terminal of its own, so that a test can type to it, collect its
 * output, watch the terminal's modes and wait for its end. The constructor prepares files and
 * pipes, forks, sets up the child and keeps the master side. The waits test a condition and, until
 * a deadline, pump the terminal through readAvailable, which appends to output_. Under job control
 * a shell-like parent stands between the session and the program: waitStopped takes its report,
 * and continueJob then answers it.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "child_set_up.hpp"
#include "clock.hpp"
#include "line_editing.hpp"
#include "run_program.hpp"

namespace bitlab::test {
namespace {

// The shell-like parent of a job: runs `start` in a process group of its
// own in the foreground; when the job stops, takes the terminal back, says
// 'S' on `reports` and waits for 'c' on `commands` to put the job back in
// the foreground and continue it. It ends as the job ends.
template <typename Start>
[[noreturn]] void runAsJobControlShell(int reports, int commands, Start start)
{
    // With SIGTTOU at its default, tcsetpgrp from a background group would stop this parent, which
    // must take the terminal back whenever the job stops.
    for (const int signalNumber : {SIGTTOU, SIGTTIN, SIGTSTP}) {
        setUpOrEnd(::signal(signalNumber, SIG_IGN) != SIG_ERR, "ignore the job-control signals");
    }
    const pid_t job = ::fork();
    if (job == 0) {
        ::close(reports);
        ::close(commands);
        ::setpgid(0, 0);
        ::tcsetpgrp(2, ::getpgrp());
        // Restored only after the job's own tcsetpgrp, which may run while it is still in the
        // background. An ignored signal stays ignored across exec, so without this the program
        // could not be stopped by SIGTSTP.
        for (const int signalNumber : {SIGTTOU, SIGTTIN, SIGTSTP}) {
            setUpOrEnd(::signal(signalNumber, SIG_DFL) != SIG_ERR, "restore the job-control signals");
        }
        start();
    }
    ::setpgid(job, job);
    ::tcsetpgrp(2, job);
    for (;;) {
        int status = 0;
        if (::waitpid(job, &status, WUNTRACED) != job) {
            ::_exit(126);
        }
        // The terminal is taken back before the report, so a test that has seen 'S' finds the job
        // in the background. On 'c' the job gets the foreground first and SIGCONT second; woken in
        // the background, it could stop again on its first read.
        if (WIFSTOPPED(status)) {
            ::tcsetpgrp(2, ::getpgrp());
            char command = 0;
            if (::write(reports, "S", 1) != 1 || ::read(commands, &command, 1) != 1) {
                ::_exit(126);
            }
            ::tcsetpgrp(2, job);
            ::kill(-job, SIGCONT);
            continue;
        }
        if (WIFSIGNALED(status)) {
            // Dies of the same signal as the job, so that the session's waitpid sees a death by
            // signal rather than an exit status: a job ended by SIGTERM gives signal_ SIGTERM.
            setUpOrEnd(::signal(WTERMSIG(status), SIG_DFL) != SIG_ERR, "pass on the job's signal");
            ::kill(::getpid(), WTERMSIG(status));
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
}

}  // namespace

PtySession::PtySession(const std::string& path, const PtyOptions& options)
{
    // Owned from the start: a throw on the way closes what was opened.
    Descriptor inputFd;
    if (options.standardInput) {
        inputFd.reset(::memfd_create("stdin", MFD_CLOEXEC));
        const std::string& text = *options.standardInput;
        // The file is rewound after the write because the child's descriptor shares this offset;
        // left at the end, the program would read end of file at once.
        if (!inputFd.open() || ::write(inputFd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            throw std::runtime_error("cannot prepare standard input");
        }
        ::lseek(inputFd.get(), 0, SEEK_SET);
    }
    if (options.captureStandardError) {
        errors_.reset(::memfd_create("stderr", MFD_CLOEXEC));
        if (!errors_.open()) {
            throw std::runtime_error("cannot prepare standard error");
        }
    }
    if (options.captureStandardOutput) {
        outputs_.reset(::memfd_create("stdout", MFD_CLOEXEC));
        if (!outputs_.open()) {
            throw std::runtime_error("cannot prepare standard output");
        }
    }
    Descriptor reportsRead;
    Descriptor reportsWrite;
    Descriptor commandsRead;
    Descriptor commandsWrite;
    if (options.jobControl) {
        int reports[2] = {-1, -1};
        int commands[2] = {-1, -1};
        const bool made = ::pipe2(reports, O_CLOEXEC) == 0;
        if (made) {
            reportsRead.reset(reports[0]);
            reportsWrite.reset(reports[1]);
        }
        if (!made || ::pipe2(commands, O_CLOEXEC) != 0) {
            throw std::runtime_error("cannot make the job control pipes");
        }
        commandsRead.reset(commands[0]);
        commandsWrite.reset(commands[1]);
    }
    struct winsize size = {};
    size.ws_row = options.rows;
    size.ws_col = options.columns;
    int master = -1;
    // The child starts as leader of a new session with the terminal on descriptors 0, 1 and 2. The
    // steps below replace only those that the options name. A failure before this point throws in
    // the test; one in the child's set-up ends the child with status 125.
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        throw std::runtime_error("forkpty failed");
    }
    master_.reset(master);
    if (child == 0) {
        // The program meets the signals as a fresh terminal session gives
        // them, whatever the test runner was started under (nohup, a
        // shell's background job ignoring SIGINT and SIGQUIT).
        for (const int signalNumber : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) {
            setUpOrEnd(::signal(signalNumber, SIG_DFL) != SIG_ERR, "give the signals their default action");
        }
        // The signal mask survives exec, just as ignored signals do.
        sigset_t none;
        sigemptyset(&none);
        setUpOrEnd(::sigprocmask(SIG_SETMASK, &none, nullptr) == 0, "block no signal");
        // The copy made by dup2 lacks close-on-exec, so descriptor 0 stays open in the program
        // while the original closes at exec.
        if (inputFd.open()) {
            setUpOrEnd(::dup2(inputFd.get(), 0) == 0, "make its standard input");
        }
        if (options.closedStandardOutput) {
            // A pipe whose read end is closed: the program's first write raises SIGPIPE, or fails
            // with EPIPE when ignoreBrokenPipe is set.
            int ends[2];
            setUpOrEnd(::pipe(ends) == 0, "make a pipe for its standard output");
            ::close(ends[0]);
            setUpOrEnd(::dup2(ends[1], 1) == 1, "make its standard output a closed pipe");
            ::close(ends[1]);
        }
        // The two ignore options must follow the loop that restores default actions, which would
        // otherwise undo them.
        if (options.ignoreBrokenPipe) {
            setUpOrEnd(::signal(SIGPIPE, SIG_IGN) != SIG_ERR, "ignore SIGPIPE");
        }
        if (options.ignoreHangUp) {
            setUpOrEnd(::signal(SIGHUP, SIG_IGN) != SIG_ERR, "ignore SIGHUP");
        }
        if (errors_.open()) {
            setUpOrEnd(::dup2(errors_.get(), 2) == 2, "make its standard error");
        }
        if (outputs_.open()) {
            setUpOrEnd(::dup2(outputs_.get(), 1) == 1, "make its standard output");
        }
        if (options.term.empty()) {
            ::unsetenv("TERM");
        } else {
            ::setenv("TERM", options.term.c_str(), 1);
        }
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANGUAGE");
        ::setenv("LANG", options.lang.c_str(), 1);
        // LC_ALL outranks LANG, so it was cleared above and comes back only on request.
        if (!options.lcAll.empty()) {
            ::setenv("LC_ALL", options.lcAll.c_str(), 1);
        }
        if (!options.locPath.empty()) {
            ::setenv("LOCPATH", options.locPath.c_str(), 1);
        }
        if (options.noColor) {
            ::setenv("NO_COLOR", "1", 1);
        } else {
            ::unsetenv("NO_COLOR");
        }
        ::unsetenv("BITLAB_DELAYS");
        // The session is a terminal of its own: none of the variables by
        // which the caller's terminal names itself.
        for (const char* name : console::LineEditor::kRewrappingTerminals) {
            ::unsetenv(name);
        }
        // Applied last, so a setting here overrides those made above. putenv keeps the pointer
        // itself; the strings in options live until exec.
        for (const std::string& setting : options.environment) {
            ::putenv(const_cast<char*>(setting.c_str()));
        }
        std::vector<char*> argv = {const_cast<char*>(path.c_str())};
        for (const std::string& argument : options.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // The descriptors are closed as the last step before exec, since the set-up still needs
        // them: its failure lines go to 2, and the job passes the terminal through 2.
        auto start = [&] {
            for (const int fd : options.closedDescriptors) {
                ::close(fd);
            }
            ::execv(path.c_str(), argv.data());
            ::_exit(127);
        };
        if (options.jobControl) {
            runAsJobControlShell(reportsWrite.get(), commandsRead.get(), start);
        }
        start();
    }
    // The parent keeps one end of each pipe; its other ends close as the locals go. An open
    // reports_ is also how programPid recognises job control.
    reports_ = std::move(reportsRead);
    commands_ = std::move(commandsWrite);
    pid_ = child;
}

PtySession::~PtySession()
{
    // Once exited_ is set the child has been reaped and its number may belong to another process,
    // so it must not be signalled.
    if (!exited_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void PtySession::resize(unsigned short columns)
{
    // The current size is read first so that the rows survive: 24 by 80 with resize(40) becomes 24
    // by 40.
    struct winsize size{};
    if (::ioctl(master_.get(), TIOCGWINSZ, &size) != 0) {
        throw std::runtime_error("cannot read the terminal's size");
    }
    size.ws_col = columns;
    if (::ioctl(master_.get(), TIOCSWINSZ, &size) != 0) {
        throw std::runtime_error("cannot resize the terminal");
    }
}

void PtySession::hangUp()
{
    // Closing the master hangs up the terminal. Afterwards the descriptor is -1, which poll skips,
    // so readAvailable merely waits out its timeout and waitExit still works.
    master_.reset();
}

namespace {

// All that a file holds, from its start.
std::string wholeFile(int fd)
{
    std::string text;
    char buffer[4096];
    // The offset is shared with the program that writes the file. pread leaves it alone, so
    // reading midway does not move where the program writes next.
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
}

}  // namespace

std::string PtySession::standardError() const
{
    return wholeFile(errors_.get());
}

std::string PtySession::standardOutput() const
{
    return wholeFile(outputs_.get());
}

void PtySession::type(const std::string& bytes)
{
    if (::write(master_.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot type");
    }
}

void PtySession::paste(const std::string& text)
{
    // The markers of a bracketed paste, by which a program can tell pasted text from typed keys.
    const std::string sent = "\x1b[200~" + text + "\x1b[201~";
    const int flags = ::fcntl(master_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(master_.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot paste");
    }
    // Writing and reading alternate because both directions have limited buffers: a program
    // blocked on its echo would take no more input. The 30 seconds cover the whole paste, not one
    // write.
    const double deadline = now() + 30;
    std::size_t written = 0;
    while (written < sent.size()) {
        if (now() > deadline) {
            throw std::runtime_error("the program took no more of the paste");
        }
        const ssize_t n = ::write(master_.get(), sent.data() + written, sent.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error("cannot paste");
        }
        // After progress it only drains what is ready; when the terminal took nothing it waits up
        // to 10 ms for the program to catch up.
        readAvailable(n > 0 ? 0 : 10);
    }
    // Blocking mode comes back, since type expects one write to take everything.
    if (::fcntl(master_.get(), F_SETFL, flags) != 0) {
        throw std::runtime_error("cannot paste");
    }
}

void PtySession::readAvailable(int timeoutMilliseconds)
{
    // One call reads at most 4096 bytes, so 10000 waiting bytes need at least three calls; callers
    // loop.
    struct pollfd ready = {master_.get(), POLLIN, 0};
    if (::poll(&ready, 1, timeoutMilliseconds) <= 0) {
        return;
    }
    char buffer[4096];
    const ssize_t n = ::read(master_.get(), buffer, sizeof buffer);
    if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
    } else {
        struct timespec pause = {0, 5000000};  // the other side closed: don't spin
        ::nanosleep(&pause, nullptr);
    }
}

bool PtySession::waitFor(const std::string& text, double timeoutSeconds, std::size_t from)
{
    const double deadline = now() + timeoutSeconds;
    // Searches all output kept since `from`, so a text split between two reads is found, and one
    // already there succeeds without reading.
    while (output_.find(text, from) == std::string::npos) {
        if (now() > deadline) {
            return false;
        }
        readAvailable(20);
    }
    return true;
}

void PtySession::collect(double seconds)
{
    const double deadline = now() + seconds;
    while (now() < deadline) {
        readAvailable(10);
    }
}

bool PtySession::running()
{
    if (exited_) {
        return false;
    }
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    // WNOHANG gives 0 while the child lives. Its end can be collected only once, so the result is
    // stored and exited_ stops further waits.
    if (done != pid_) {
        return true;
    }
    exited_ = true;
    if (WIFEXITED(status)) {
        status_ = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        signal_ = WTERMSIG(status);
    }
    return false;
}

bool PtySession::waitExit(double timeoutSeconds)
{
    const double deadline = now() + timeoutSeconds;
    while (running()) {
        if (now() > deadline) {
            return false;
        }
        readAvailable(10);
    }
    readAvailable(50);  // what it wrote last
    return true;
}

void PtySession::sendSignal(int signalNumber)
{
    ::kill(pid_, signalNumber);
}

struct termios PtySession::modes() const
{
    // On Linux the master reports the modes that the program set on its side; if the call fails,
    // the zeroed structure is returned.
    struct termios t;
    std::memset(&t, 0, sizeof t);
    ::tcgetattr(master_.get(), &t);
    return t;
}

template <typename Condition>
bool PtySession::waitUntil(Condition condition, double timeoutSeconds)
{
    const double deadline = now() + timeoutSeconds;
    // The condition is tested before the deadline, so it is checked at least once even with a
    // timeout of 0. Reading in between keeps the program from blocking on a full terminal.
    while (!condition()) {
        if (now() > deadline) {
            return false;
        }
        readAvailable(10);
    }
    return true;
}

// A key wait takes Enter as CR; the line editor, in a mode otherwise the
// same, keeps it LF.
bool PtySession::waitForKeyMode(double timeoutSeconds)
{
    return waitUntil(
        [this] {
            const struct termios now = modes();
            return (now.c_lflag & (ICANON | ECHO)) == 0 && (now.c_iflag & ICRNL) == 0;
        },
        timeoutSeconds);
}

bool PtySession::waitForQuietMode(double timeoutSeconds)
{
    // A delay's modes are a line read's: the program asleep tells them
    // apart, where the system shows it.
    static const bool sleepsVisible = systemCallsVisible();
    return waitUntil(
        [this] {
            // ICRNL set is what separates this from a key wait. Where sleep cannot be observed,
            // the modes alone decide.
            const struct termios now = modes();
            return (now.c_lflag & (ICANON | ECHO)) == 0 && (now.c_iflag & ICRNL) != 0 &&
                   (!sleepsVisible || asleep(programPid()));
        },
        timeoutSeconds);
}

bool PtySession::waitForLineRead(double timeoutSeconds)
{
    return waitUntil([this] { return inReadOfStandardInput(programPid()); }, timeoutSeconds);
}

// The program itself: under job control, the one child of the shell-like
// parent.
int PtySession::programPid() const
{
    if (!reports_.open()) {
        return pid_;
    }
    // The kernel lists the child's number here; while the parent has not forked yet the file is
    // empty, and -1 is returned.
    std::ifstream children("/proc/" + std::to_string(pid_) + "/task/" + std::to_string(pid_) + "/children");
    int child = -1;
    return children >> child ? child : -1;
}

bool PtySession::waitStopped(double timeoutSeconds)
{
    return waitUntil(
        [this] {
            struct pollfd ready = {reports_.get(), POLLIN, 0};
            char report = 0;
            // Reading consumes the report, so each stop satisfies one wait. The zero timeout
            // leaves the waiting to waitUntil, which keeps draining output.
            return ::poll(&ready, 1, 0) == 1 && ::read(reports_.get(), &report, 1) == 1 && report == 'S';
        },
        timeoutSeconds);
}

void PtySession::continueJob()
{
    // Call it after waitStopped: a 'c' sent early stays in the pipe and would continue the job at
    // its next stop.
    if (::write(commands_.get(), "c", 1) != 1) {
        throw std::runtime_error("cannot continue the job");
    }
}

struct termios freshTerminalModes()
{
    int master = -1;
    int slave = -1;
    struct termios modes;
    std::memset(&modes, 0, sizeof modes);
    // Null settings give the system's defaults, a baseline for sameModes; if no terminal can be
    // opened, all fields stay zero.
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        ::tcgetattr(slave, &modes);
        ::close(master);
        ::close(slave);
    }
    return modes;
}

bool sameModes(const struct termios& a, const struct termios& b)
{
    // Compared field by field, which leaves out padding and the line speeds.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string withoutPasteMarking(std::string output)
{
    for (const std::string request : {"\x1b[?2004h", "\x1b[?2004l"}) {
        // The search resumes at the erased position, because the next request may have moved
        // there: two in a row both go.
        for (auto at = output.find(request); at != std::string::npos; at = output.find(request, at)) {
            output.erase(at, request.size());
        }
    }
    return output;
}

}  // namespace bitlab::test
