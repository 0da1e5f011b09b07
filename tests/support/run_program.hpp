// Runs one program as a script would: standard input from a text, standard
// output and error captured, no controlling terminal, bounded in time.
#pragma once

#include <string>
#include <vector>

namespace bitlab::test {

struct HostEvent {
    long offset;        // size of standard output when it happened; -1: unknown
    std::string event;  // "key", "sleep 100", "cls", "color FA", ...
};

struct RunResult {
    std::string out;
    std::string err;
    std::vector<HostEvent> events;
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    bool timedOut = false;
    // With input parts: this system does not show whether a process waits
    // in a read (/proc/PID/syscall), so the parts could not be timed.
    bool readsNotVisible = false;
    // With stopAtFirstDelay: the program was seen in a delay, and killed.
    bool delayed = false;

    // Standard output with every host operation written in where it
    // happened, as «event».
    std::string transcript() const;
};

struct RunOptions {
    double timeoutSeconds = 20.0;
    // Kill the program if it ever starts another process or thread. Where
    // the filter cannot be installed (newProcessesCanBeForbidden), the run
    // ends with status 125 and a line on standard error.
    bool forbidNewProcesses = false;
    std::vector<std::string> arguments{};
    // Standard output to this file (for example /dev/full) instead of being
    // captured; "-" starts the program with standard output closed.
    std::string outputTo{};
    // An address-space limit (RLIMIT_AS) in bytes; 0 for none.
    unsigned long long addressSpaceLimit = 0;
    // Standard input from a pipe that stays open until the program ends,
    // instead of `input`: each part is written once the pipe is empty and
    // the program waits in a read of standard input, so that what a part
    // holds reaches it in a read of its own.
    std::vector<std::string> inputParts{};
    // Variables set for the program ("NAME=VALUE"), besides the test's own.
    std::vector<std::string> environment{};
    // Kill the program as soon as it is seen in a delay (sleeping in the
    // system), and say so in RunResult::delayed.
    bool stopAtFirstDelay = false;
};

// Whether the programs under test are built with AddressSanitizer, which
// cannot start under an address-space limit and keeps its own handlers for
// crash signals. (The harness itself is built without it: the build says
// so with BITLAB_PROGRAMS_SANITIZED.)
constexpr bool underAddressSanitizer()
{
#if defined(BITLAB_PROGRAMS_SANITIZED)
    return true;
#else
    return false;
#endif
}

// The Windows build tree named by BITLAB_WINDOWS_BUILD, when the tests are
// to run the programs' .exe files under Wine; nullptr otherwise. There the
// console operations are not recorded: a test checks the bytes alone.
const char* windowsBuild();

// The web build tree named by BITLAB_WEB_BUILD, when the tests are to run
// the site's programs in node (bin/node_run.js); nullptr otherwise. There
// too a test checks the bytes alone.
const char* webBuild();

// The build tree of another Linux architecture named by
// BITLAB_CROSS_BUILD, whose programs (and their test builds, which record
// their console operations as here) run under the emulator that
// BITLAB_EMULATOR names, with its options ("qemu-aarch64-static -L
// /usr/aarch64-linux-gnu"); nullptr otherwise.
const char* crossBuild();
// The words of BITLAB_EMULATOR; none when the programs run natively.
std::vector<std::string> emulator();

// Whether the programs under test are another platform's build (Windows
// under Wine, or the web build in node), whose console operations are not
// recorded.
bool checksBytesAlone();

// The bytes a program wrote: for a Windows program, its output with the CR
// that text mode put before every LF removed (one CR each, so that a CR of
// the program's own before a LF stays); a native program's as they are.
std::string withoutCarriageReturns(const std::string& out);

// A transcript without its «event» marks: the bytes alone.
std::string withoutEvents(const std::string& transcript);

// The test build of a program (console operations recorded, no real waits)
// when it has one, else the real program.
std::string programPath(const std::string& name);
// The real program, as users start it.
std::string realProgramPath(const std::string& name);

// The library that, preloaded into a program of the tree under test
// (LD_PRELOAD), makes time() answer the second in BITLAB_FIXED_TIME; ""
// where the tree has none (Windows, the web).
std::string fixedTimeLibrary();

// The library that, preloaded, makes the terminal refuse every change of
// its modes (tcsetattr fails); "" where the tree has none.
std::string refusedModesLibrary();

// The number of the system call a process is in now, and the text of
// /proc/PID/syscall that says so; -1 when the system does not show it.
long systemCallOf(int process, std::string& text);
// Whether a process is blocked in a read of its standard input, or in
// the wait for one.
bool inReadOfStandardInput(int process);
// Whether a process sleeps (nanosleep, clock_nanosleep).
bool asleep(int process);
// Whether this system shows the system call a process is in
// (/proc/PID/syscall), which the tests of delays and reads need; they skip,
// saying so, where it does not.
bool systemCallsVisible();
// Whether this system lets a process forbid itself to start others (a
// seccomp filter), which RunOptions::forbidNewProcesses needs.
bool newProcessesCanBeForbidden();

RunResult runProgram(const std::string& path, const std::string& input, const RunOptions& options = {});

// The marks of a host operation in a transcript: «event».
inline const std::string kEventOpen = "\xc2\xab";
inline const std::string kEventClose = "\xc2\xbb";

inline std::string hostEvent(const std::string& event)
{
    return kEventOpen + event + kEventClose;
}

// Shorthands for the transcripts of a key wait and of the console's pause.
inline const std::string kKey = hostEvent("key");
inline const std::string kPause = "Press any key to continue . . . " + kKey + "\n";

}  // namespace bitlab::test
