// What a platform gives the console operations. The front
// (console_host.cpp) parses commands, flushes output, writes the host's own
// texts, and starts the backend before main and gives it back at exit.
// Exactly one backend is linked into a program:
//   posix/       a POSIX terminal
//   windows/     the Windows console
//   web/         the terminal of a web page (xterm.js, through Emscripten)
//   recording/   the test builds: every operation noted, none performed
// posix/, windows/ and web/ have the same files, each owning one concern
// (this is the one map of them; each device.hpp points here):
//   device     what the others share: the terminal, console or page, the
//              program's changes to it and how each is undone
//   text       the code page; standard output and input shown and read as
//              the Windows console shows and reads them (on the web, the
//              tables by which the page shows bytes and encodes typed text)
//   screen     clear, window colours, title, text attributes: escape
//              sequences (SGR for colours, OSC for the title) on a terminal
//              or a page, console calls on Windows
//   waits      key waits and delays
//   restore    start-up, give-back, and the ends a program can meet on that
//              platform (signals, Ctrl+C and its console control events, a
//              closed page)
//   platform   what programs ask of the system: memory, raw standard input
// The house's words, once with their standard names: "the front" is this
// layer's platform-neutral half (console_host.cpp); "give-back" is
// restoring all the program changed (the termios modes, SGR attributes,
// OSC colours and title), at exit and on every signal.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace console::backend {

// --- what the front lends the backend -------------------------------------------
// The calls go down only: the front calls the backend, never the other way.
// What a backend's own writes need of the front (the echo of a typed line,
// an escape sequence, a console call, the page's flush before a read) the
// front lends it here before startUp: its flush, and its one rule for
// output that cannot be written: a closed pipe ends the program quietly by
// SIGPIPE where the platform has one; anything else ends it with
// kExitOutputFailed and the one line "NAME: cannot write the output:
// REASON" on standard error, the console given back.
struct FrontRules {
    // All that was written is on the screen (or in the file) now: std::cout
    // and C stdio flushed, output that cannot be written ended by the rule.
    void (*flushOutput)() = nullptr;
    // The rule; `error` is the errno value that says why. Never returns.
    void (*outputFailed)(int error) = nullptr;
};
inline constinit FrontRules front;

// A backend's write failed: the front's rule ends the program.
[[noreturn]] inline void endForFailedOutput(int error)
{
    front.outputFailed(error);
    std::abort();  // not reached: the rule ends the program
}

// --- the backend's life (restore) ---------------------------------------------
// Takes the console over, before main: the backend's steps, in the order
// its restore.cpp states.
void startUp();
// Gives back all that startUp and the operations changed: the same steps
// read backwards. At exit, after the front has flushed the output.
void giveBack();

// --- text ----------------------------------------------------------------------
// 866 or 1251.
void setCodePage(unsigned codePage);
// Whether standard output is shown on the console itself, where someone
// watches it (not a file or a pipe): the front takes delays only there.
bool outputShown();

// --- what the front's rule for failed output asks of the backend ------------------------------------------
// Ends the program by SIGPIPE when `error` says a pipe has no reader and
// the platform has that signal; returns otherwise. (text)
void endOnClosedPipe(int error);
// Writes UTF-8 text straight to standard output (`stream` 1) or standard
// error (2), past any buffer and the code page, in the character set the
// user reads there; false when it cannot be written. (text)
bool writeForUser(int stream, std::string_view utf8);
// The language the platform itself gives the messages ("bg", "en"): on
// the web the page's, which decides; on Windows the user's language of
// the system, where the environment names no locale; "" on a POSIX
// system, where the environment alone decides. (platform)
struct SystemLanguage {
    std::string language;
    bool decides = false;
};
SystemLanguage systemLanguage();
// The program's name as the system started it, without a folder or
// ".exe". (platform)
std::string programName();
// Gives back the console, without a further flush of the output, and
// ends the process with `status` at once. (restore)
[[noreturn]] void endWithoutFlushing(int status);

// --- waits ----------------------------------------------------------------------
// Blocks for one key press; -1 at once when there is no keyboard.
int readKey();
void sleepMilliseconds(unsigned long milliseconds);

// --- screen ---------------------------------------------------------------------
void clearScreen();
// Console colour numbers 0..15.
void setWindowColors(int background, int foreground);
// The title as Windows-1251 bytes.
void setTitle(std::string_view title);
// Low nibble foreground, high nibble background.
void setTextAttribute(unsigned attribute);

}  // namespace console::backend
