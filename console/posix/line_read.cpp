// A line typed at the terminal: read in a key mode through the layer's
// own line editor (line_editing.hpp), which echoes it, so that a line of
// any length arrives whole, and handed to standard input's reads as its
// Windows-1251 bytes with its line end. While the editor waits, a stop
// and fg show the prompt and the text typed so far again (device.cpp).
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "../host_backend.hpp"
#include "../line_editing.hpp"
#include "code_page.hpp"
#include "device.hpp"
#include "line_read.hpp"

namespace console::posix {
namespace {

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

// The lines typed in this run, for Up and Down.
LineHistory& history()
{
    static LineHistory lines;  // made on first use
    return lines;
}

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

    // The terminal was resized: the prompt's row and the line written
    // again in the new width, from the row where the prompt begins.
    void showAgain(LineEditor& editor, int keyboardFd)
    {
        show(editor);
        const std::size_t rowsUp =
            editor.resize(promptColumns(), terminalColumns(keyboardFd),
                          terminalRewrapsRows() ? LineEditor::Rows::Rewrapped : LineEditor::Rows::Unknown);
        if (!on_ || !terminalTakesEscapes()) {
            return;
        }
        std::string prompt;
        if (fd_ != STDOUT_FILENO || !shownLineSoFar(prompt)) {
            prompt.clear();  // a prompt too long to keep was taken for a line of its own
        }
        std::string bytes = rowsUp > 0 ? "\x1b[" + std::to_string(rowsUp) + "A" : "";
        bytes += "\r\x1b[J" + prompt + editor.shown();
        write(bytes);
        if (fd_ == STDOUT_FILENO) {
            noteTypedText(editor.shown());
        }
    }

private:
    void write(const std::string& bytes)
    {
        if (!writeAll(fd_, bytes.data(), bytes.size())) {
            backend::endForFailedOutput(errno);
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
    LineEditor editor(promptColumns(), terminalColumns(fd), terminalTakesEscapes(), pasteGoesOn, &history());
    Echo echo(fd);
    LineEditor::Step step = LineEditor::Step::Editing;
    static_cast<void>(takeResized());  // a change before the line began is in its width already
    while (step == LineEditor::Step::Editing) {
        if (takeResized()) {
            echo.showAgain(editor, fd);
        }
        if (!byteWaiting(fd)) {
            echo.show(editor);  // a paste is shown whole, not a byte at a time
        }
        const int first = readByteOrResize(fd);
        if (first == kResized) {
            continue;
        }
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
    refused = !enterKeyMode(fd, kEditorMode);  // the editor echoes and edits
    if (refused) {
        setWaitingForUser(false);
        return false;
    }
    std::u32string line;
    const bool got = editLine(fd, line);
    setWaitingForUser(false);
    // The line is over, and a stop no longer shows its prompt again: the
    // next line's prompt begins a line.
    noteTypedText("");
    noteShownText("\n");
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

}  // namespace

void forgetTypedAhead()
{
    editedLine().clear();
    editedTaken = 0;
    pasteGoesOn = false;
    dropKeyboardInput();
}

ssize_t readTypedLine(char* out, size_t size, bool& refused)
{
    refused = false;
    if (editedTaken == editedLine().size() && !readEditedLine(refused)) {
        return 0;
    }
    const size_t taken = std::min(size, editedLine().size() - editedTaken);
    editedLine().copy(out, taken, editedTaken);
    editedTaken += taken;
    return static_cast<ssize_t>(taken);
}

}  // namespace console::posix
