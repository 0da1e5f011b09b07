// Runs one program as a script would: standard input from a text, standard
// output and error captured, no controlling terminal, bounded in time.
#pragma once

#include <string>
#include <vector>

namespace bitlab::test {

struct HostEvent {
    long offset;        // size of standard output when it happened
    std::string event;  // "key", "sleep 100", "cls", "color FA", ...
};

struct RunResult {
    std::string out;
    std::string err;
    std::vector<HostEvent> events;
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    bool timedOut = false;

    // Standard output with every host operation written in where it
    // happened, as «event».
    std::string transcript() const;
};

struct RunOptions {
    double timeoutSeconds = 20.0;
    // Kill the program if it ever starts another process or thread.
    bool forbidNewProcesses = false;
    std::vector<std::string> arguments;
};

// The Windows build tree named by BITLAB_WINDOWS_BUILD, when the tests are
// to run the programs' .exe files under Wine; nullptr otherwise. There the
// console operations are not recorded: a test checks the bytes alone.
const char* windowsBuild();

// Standard output as a program wrote it, with the CR of every CR LF that a
// Windows program writes in text mode removed.
std::string withoutCarriageReturns(const std::string& out);

// A transcript without its «event» marks: the bytes alone.
std::string withoutEvents(const std::string& transcript);

// The test build of a program (console operations recorded, no real waits)
// when it has one, else the real program.
std::string programPath(const std::string& name);
// The real program, as users start it.
std::string realProgramPath(const std::string& name);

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
