// Standard output and input as the Windows console shows and reads them,
// and the code page that decides how.
//
// Out, on a terminal: bytes 128..255 become the characters of the active
// code page (866 until the program switches to 1251), control codes other
// than BEL, BS, TAB, LF and CR become the console's visible symbols, NUL a
// blank, all in the terminal's character set (terminal_encoding.hpp); a
// program's bytes never reach the terminal as commands. In, from a
// terminal: a line is typed into the layer's own line editor
// (line_editing.hpp), in a key mode, so that a line of any length arrives
// whole, and its characters arrive as their Windows-1251 bytes; a
// terminal that refuses the mode keeps its own line editing. Redirected,
// every byte passes unchanged: a file gets the programs' own bytes.
//
// Both C stdio and std::cout/std::cin go through one FILE each, so printf
// and stream output stay in the order written. Output that cannot be
// written (a full disk, a closed descriptor, a closed pipe) ends the
// program at once, by the front's rule (outputFailed), rather than letting
// the run look like a success.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "../glyphs.hpp"
#include "../host_backend.hpp"
#include "../line_editing.hpp"
#include "../unix_io.hpp"
#include "console_host.hpp"
#include "device.hpp"

#if !defined(__GLIBC__)
#error "The terminal backend needs glibc's fopencookie."
#endif

namespace console {
namespace posix {
namespace {

// What the terminal is sent for each byte of the active code page (866
// until the program switches to 1251): the character the console shows
// for it, in the terminal's character set. No byte ever reaches the
// terminal as a command.
struct Shown {
    char bytes[7];
    unsigned char size;
};
constinit Shown shownBytes[256]{};

void showCodePage(unsigned codePage)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::string text;
        appendForTerminal(encoding(), text, shownByConsole(static_cast<unsigned char>(byte), codePage));
        if (text.size() > sizeof shownBytes[byte].bytes) {
            text = "?";
        }
        std::memcpy(shownBytes[byte].bytes, text.data(), text.size());
        shownBytes[byte].size = static_cast<unsigned char>(text.size());
    }
}

// --- output --------------------------------------------------------------

ssize_t writeOrEnd(const char* bytes, size_t size)
{
    if (!writeAll(STDOUT_FILENO, bytes, size)) {
        outputFailed(errno);
    }
    return static_cast<ssize_t>(size);
}

ssize_t writeShown(void*, const char* bytes, size_t size)
{
    std::string shown;
    shown.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        const Shown& each = shownBytes[static_cast<unsigned char>(bytes[i])];
        shown.append(each.bytes, each.size);
    }
    writeOrEnd(shown.data(), shown.size());
    noteShownText(shown);
    return static_cast<ssize_t>(size);
}

ssize_t writeUnchanged(void*, const char* bytes, size_t size)
{
    return writeOrEnd(bytes, size);
}

// --- input ---------------------------------------------------------------

// Bytes of a character that a read split; kept for the next read.
constinit char pendingInput[16];
constinit size_t pendingLength = 0;

char windows1251Byte(char32_t unicode)
{
    const int byte = cp1251FromUnicode(unicode);
    return byte < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(byte));
}

// Typed text, in the terminal's character set, as Windows-1251 bytes; a
// character that Windows-1251 lacks becomes '?'. A read that fails leaves
// the bytes of a split character pending, for a read after it.
ssize_t readAsWindows1251(char* out, size_t size)
{
    size_t produced = 0;
    while (produced == 0) {
        char raw[512];
        std::memcpy(raw, pendingInput, pendingLength);
        const size_t room = std::min(sizeof raw - pendingLength, size);
        setWaitingForUser(true);
        const ssize_t got = readRetryingInterrupts(STDIN_FILENO, raw + pendingLength, room);
        setWaitingForUser(false);
        if (got < 0) {
            return -1;
        }
        const size_t total = pendingLength + static_cast<size_t>(got);
        pendingLength = 0;
        std::string utf8;
        const size_t used = typedAsUtf8(encoding(), raw, total, utf8);
        if (used < total && got > 0 && total - used <= sizeof pendingInput) {
            pendingLength = total - used;  // the rest of it comes with the next read
            std::memcpy(pendingInput, raw + used, pendingLength);
        } else if (used < total) {
            utf8 += "\xef\xbf\xbd";  // cut short by the end of the input
        }
        for (size_t at = 0; at < utf8.size() && produced < size;) {
            size_t length = 0;
            out[produced++] = windows1251Byte(decodeUtf8(utf8.data(), utf8.size(), at, length));
            at += length;
        }
        if (got == 0) {
            return static_cast<ssize_t>(produced);
        }
    }
    return static_cast<ssize_t>(produced);
}

// --- a line typed at the terminal --------------------------------------------

// No line editing and no echo (the editor does both), every byte as it
// comes; Enter stays LF, which tells this mode from a key wait's.
constexpr KeyMode kLineMode = {ICANON | ECHO, 0, true};

constexpr std::string_view kMarkPastes = "\x1b[?2004h";
constexpr std::string_view kStopMarkingPastes = "\x1b[?2004l";

// The edited line as Windows-1251 bytes with its line end, and how much of
// it the reads have taken.
std::string& editedLine()
{
    static std::string line;  // made on first use
    return line;
}
constinit size_t editedTaken = 0;
// A paste whose first lines went to earlier reads goes on.
constinit bool pasteGoesOn = false;

std::size_t terminalColumns(int fd)
{
    struct winsize size{};
    return ::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

// Where the cursor stands on the line the prompt is on.
std::size_t promptColumns()
{
    std::string shown;
    if (!shownLineSoFar(shown)) {
        return 0;  // more than is kept: taken for a line of its own
    }
    std::string utf8;
    typedAsUtf8(encoding(), shown.data(), shown.size(), utf8);
    return columnsOfLine(utf8);
}

bool byteWaiting(int fd)
{
    struct pollfd ready = {fd, POLLIN, 0};
    return ::poll(&ready, 1, 0) > 0;
}

// The echo goes to the terminal: where the prompt went, or to the keyboard
// when standard output is redirected. Nothing is echoed where the terminal
// was set not to echo (stty -echo, an editor's shell buffer). What cannot
// be written to the terminal ends the program, as output that cannot be.
class Echo {
public:
    explicit Echo(int keyboardFd)
        : fd_(outputIsTerminal() ? STDOUT_FILENO : keyboardFd), on_(ownModesEcho()),
          marksPastes_(on_ && outputIsTerminal() && terminalTakesEscapes())
    {
        if (marksPastes_ && noteScreenChange(ScreenChange::Paste, kMarkPastes, kStopMarkingPastes)) {
            write(std::string(kMarkPastes));
        }
    }
    ~Echo()
    {
        if (marksPastes_ && noteScreenChange(ScreenChange::Paste, "", "")) {
            write(std::string(kStopMarkingPastes));
        }
    }
    Echo(const Echo&) = delete;
    Echo& operator=(const Echo&) = delete;

    void show(LineEditor& editor)
    {
        const std::string bytes = editor.takeEcho();
        if (!on_ || bytes.empty()) {
            return;
        }
        write(bytes);
        if (fd_ == STDOUT_FILENO) {
            noteTypedText(editor.shown());
        }
    }
    // The line is over: the next line's prompt begins a line.
    void endLine()
    {
        noteTypedText("");
        noteShownText("\n");
    }

private:
    void write(const std::string& bytes)
    {
        if (!writeAll(fd_, bytes.data(), bytes.size())) {
            outputFailed(errno);
        }
    }

    int fd_;
    bool on_;
    bool marksPastes_;
};

// One character of a press as the editor takes it, with the bytes that
// show it in the terminal's character set.
LineEditor::Step typeCharacter(LineEditor& editor, char32_t character)
{
    std::string bytes;
    appendForTerminal(encoding(), bytes, character);
    return editor.character(character, bytes);
}

// Presses into the editor until the line ends: true with the line, false
// at the end of the input (Ctrl+D on an empty line, the terminal gone with
// nothing typed).
bool editLine(int fd, std::u32string& line)
{
    LineEditor editor(promptColumns(), terminalColumns(fd), terminalTakesEscapes(), pasteGoesOn);
    Echo echo(fd);
    LineEditor::Step step = LineEditor::Step::Editing;
    while (step == LineEditor::Step::Editing) {
        if (!byteWaiting(fd)) {
            echo.show(editor);  // a paste is shown whole, not a byte at a time
        }
        const int first = readByte(fd);
        if (first < 0) {
            step = editor.text().empty() ? LineEditor::Step::InputEnded : LineEditor::Step::LineEnded;
            break;
        }
        unsigned char bytes[kMostPressBytes] = {static_cast<unsigned char>(first)};
        std::string utf8;
        const std::size_t count = readRestOfPress(fd, bytes, utf8);
        if (first == 0x1b) {
            editor.escapeSequence(std::string_view(reinterpret_cast<const char*>(bytes), count));
            continue;
        }
        if (utf8.empty()) {
            utf8 = "\xef\xbf\xbd";  // a character cut short
        }
        for (size_t at = 0; at < utf8.size() && step == LineEditor::Step::Editing;) {
            size_t length = 0;
            step = typeCharacter(editor, decodeUtf8(utf8.data(), utf8.size(), at, length));
            at += length;
        }
    }
    echo.show(editor);
    echo.endLine();
    pasteGoesOn = editor.pasting();
    line = editor.text();
    return step == LineEditor::Step::LineEnded;
}

// A line from the editor, into editedLine(); false at the end of the
// input, or when the terminal refuses the editor's mode (`refused`).
bool readEditedLine(bool& refused)
{
    const int fd = STDIN_FILENO;
    setWaitingForUser(true);
    refused = !enterKeyMode(fd, kLineMode);
    if (refused) {
        setWaitingForUser(false);
        return false;
    }
    std::u32string line;
    const bool got = editLine(fd, line);
    setWaitingForUser(false);
    leaveKeyMode();
    editedLine().clear();
    editedTaken = 0;
    for (const char32_t c : line) {
        editedLine() += windows1251Byte(c);
    }
    if (got) {
        editedLine() += '\n';
    }
    return got || !line.empty();
}

// Standard input from a terminal: the rest of the line read last, else a
// new line from the editor; the terminal's own line editing where the
// terminal refuses the editor's mode.
ssize_t readTyped(void*, char* out, size_t size)
{
    if (editedTaken == editedLine().size()) {
        bool refused = false;
        if (!readEditedLine(refused)) {
            return refused ? readAsWindows1251(out, size) : 0;
        }
    }
    const size_t taken = std::min(size, editedLine().size() - editedTaken);
    editedLine().copy(out, taken, editedTaken);
    editedTaken += taken;
    return static_cast<ssize_t>(taken);
}

// --- the C++ streams over the replaced FILEs -------------------------------

// std::cout writes through stdout itself, so that its text and printf's
// share one buffer and keep their order.
class FileWriteBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        return std::fputc(c, stdout) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<size_t>(n), stdout));
    }
    int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }
};

// std::cin reads through stdin itself, a character at a time.
class FileReadBuf : public std::streambuf {
protected:
    int_type underflow() override
    {
        const int c = std::getc(stdin);
        if (c == EOF) {
            return traits_type::eof();
        }
        // The character just read: one push-back always succeeds.
        static_cast<void>(std::ungetc(c, stdin));
        return c;
    }
    int_type uflow() override
    {
        const int c = std::getc(stdin);
        return c == EOF ? traits_type::eof() : c;
    }
    int_type pbackfail(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::eof();
        }
        return std::ungetc(c, stdin) == EOF ? traits_type::eof() : c;
    }
};

}  // namespace

// Never destroyed: output may still be flushed during the exit sequence.
void startText()
{
    showCodePage(866);
    cookie_io_functions_t out{};
    out.write = outputIsTerminal() ? writeShown : writeUnchanged;
    if (FILE* replaced = ::fopencookie(nullptr, "w", out)) {
        // Before start-up nothing has been written to lose.
        static_cast<void>(std::fflush(stdout));
        // A valid mode on a new stream.
        static_cast<void>(std::setvbuf(replaced, nullptr, outputIsTerminal() ? _IOLBF : _IOFBF, BUFSIZ));
        stdout = replaced;
        std::cout.rdbuf(new FileWriteBuf);
    }
    if (::isatty(STDIN_FILENO) == 1) {
        cookie_io_functions_t in{};
        in.read = readTyped;
        if (FILE* typed = ::fopencookie(nullptr, "r", in)) {
            // A valid mode on a new stream.
            static_cast<void>(std::setvbuf(typed, nullptr, _IOLBF, BUFSIZ));
            stdin = typed;
            std::cin.rdbuf(new FileReadBuf);
        }
    }
}

}  // namespace posix

namespace backend {

void setCodePage(unsigned codePage)
{
    posix::showCodePage(codePage);
}

bool outputShown()
{
    return posix::outputIsTerminal();
}

void endOnClosedPipe(int error)
{
    if (error == EPIPE) {
        // Should it fail, the caller reports the error instead.
        static_cast<void>(::raise(SIGPIPE));  // nobody reads any more: the quiet end
    }
}

void writeToStandardError(std::string_view line)
{
    writeAll(STDERR_FILENO, line.data(), line.size());
}

}  // namespace backend
}  // namespace console
