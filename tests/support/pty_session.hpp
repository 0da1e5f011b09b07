// A real program on a pseudo-terminal: the terminal is its controlling
// terminal and keyboard, as when a user starts it in a terminal window.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "descriptor.hpp"

namespace bitlab::test {

struct PtyOptions {
    // Standard input from this text instead of the terminal.
    std::optional<std::string> standardInput{};
    std::string term = "xterm-256color";  // "" leaves TERM unset
    std::string lang = "C.UTF-8";
    std::string lcAll{};    // LC_ALL, when set; it overrides LANG
    std::string locPath{};  // LOCPATH, when set: where locales are looked up
    bool noColor = false;
    // Further variables for the program ("NAME=VALUE").
    std::vector<std::string> environment{};
    std::vector<std::string> arguments{};
    // Standard output into a pipe that nobody reads (its reading end closed).
    bool closedStandardOutput = false;
    // Standard output into a file of its own (standardOutput()) instead of
    // the terminal, as `PROGRAM > file` at a shell.
    bool captureStandardOutput = false;
    // Started with SIGPIPE ignored, as some shells and tools start programs.
    bool ignoreBrokenPipe = false;
    // Started with SIGHUP ignored, as nohup starts programs.
    bool ignoreHangUp = false;
    // Standard error into a file of its own (standardError()) instead of
    // the terminal.
    bool captureStandardError = false;
    // Standard descriptors (0, 1, 2) closed before the program starts.
    std::vector<int> closedDescriptors{};
    // Started by a parent that does job control as a shell does: the
    // program in a process group of its own in the foreground, the parent
    // taking the terminal back while the job is stopped.
    bool jobControl = false;
    // The terminal's size.
    unsigned short columns = 120;
    unsigned short rows = 40;
};

class PtySession {
public:
    PtySession(const std::string& path, const PtyOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Keys as the terminal sends them.
    void type(const std::string& bytes);
    // The terminal made `columns` wide (the program gets SIGWINCH).
    void resize(unsigned short columns);
    // A pasted text as a terminal sends it, between the marks of bracketed
    // paste, however long: the program's output (its echo) is collected
    // meanwhile, so that neither side waits on the other.
    void paste(const std::string& text);
    // Collects output until it contains `text` (at `from` or later); false
    // on timeout.
    bool waitFor(const std::string& text, double timeoutSeconds = 10.0, std::size_t from = 0);
    // Collects output for this long.
    void collect(double seconds);
    const std::string& output() const { return output_; }

    // Waits for the end; false on timeout. exited() / status() / signal().
    bool waitExit(double timeoutSeconds = 10.0);
    bool exited() const { return exited_; }
    int status() const { return status_; }
    int signal() const { return signal_; }
    bool running();

    void sendSignal(int signalNumber);
    // Closes the terminal's other end, as when its window is closed: from
    // then on the program's writes to it fail.
    void hangUp();
    // What the program wrote to standard error, with captureStandardError,
    // and to standard output, with captureStandardOutput.
    std::string standardError() const;
    std::string standardOutput() const;
    // The terminal's modes now.
    struct termios modes() const;
    // Collects output until the terminal's modes show a key wait (no line
    // editing, Enter as CR) or a delay (no echo and no line editing, Enter
    // as LF, the program asleep); false on timeout.
    bool waitForKeyMode(double timeoutSeconds = 10.0);
    bool waitForQuietMode(double timeoutSeconds = 10.0);
    // Collects output until the program is blocked in a read of its
    // standard input (a line typed at the terminal, into the layer's line
    // editor); false on timeout or where the system does not show it.
    bool waitForLineRead(double timeoutSeconds = 10.0);
    // The process started (the shell-like parent under job control).
    int pid() const { return pid_; }

    // Under job control: waits until the job has stopped and the parent
    // holds the terminal; then puts it back in the foreground and continues it.
    bool waitStopped(double timeoutSeconds = 10.0);
    void continueJob();

private:
    void readAvailable(int timeoutMilliseconds);
    int programPid() const;
    template <typename Condition>
    bool waitUntil(Condition condition, double timeoutSeconds);

    Descriptor master_;
    Descriptor reports_;   // job control: 'S' from the parent when the job stops
    Descriptor commands_;  // job control: 'c' to the parent to continue it
    Descriptor errors_;    // captureStandardError: the file standard error goes to
    Descriptor outputs_;   // captureStandardOutput: the file standard output goes to
    int pid_ = -1;
    std::string output_;
    bool exited_ = false;
    int status_ = -1;
    int signal_ = 0;
};

// The modes a new terminal starts with: the same as forkpty gives.
struct termios freshTerminalModes();

// Whether two sets of terminal modes are the same in every flag and
// control character.
bool sameModes(const struct termios& a, const struct termios& b);

// Terminal output without the requests to mark pasted text, and to stop,
// that each line read at a terminal makes.
std::string withoutPasteMarking(std::string output);

}  // namespace bitlab::test
