// The layer's line editor (line_editing.hpp) for the page: the same
// editor as a terminal's, built for the page's script (web/CMakeLists.txt,
// as JavaScript) and driven by web/page/line_editor.js, which hands it the
// presses the page's terminal sent and shows its echo. One line at a time;
// the run's lines kept for Up and Down until the page starts another run.
// Text comes and goes in UTF-8, the page's terminal's own.
#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

#include "../glyphs.hpp"
#include "../line_editing.hpp"
#include "code_page.hpp"

namespace {

std::unique_ptr<console::LineEditor> editor;
console::LineHistory history;
std::string taken;  // what the last call handed back, kept for the page to read

// Steps as the page reads them.
int stepCode(console::LineEditor::Step step)
{
    switch (step) {
    case console::LineEditor::Step::LineEnded:
        return 1;
    case console::LineEditor::Step::InputEnded:
        return 2;
    default:
        return 0;
    }
}

std::string utf8Of(const std::u32string& text)
{
    std::string bytes;
    for (const char32_t c : text) {
        console::appendUtf8(bytes, c);
    }
    return bytes;
}

}  // namespace

extern "C" {

// A line begins after the prompt `prompt` (what the current row shows) on
// a terminal `columns` wide. `pasting`: inside a paste that began before.
EMSCRIPTEN_KEEPALIVE void bitlab_editor_begin(const char* prompt, int columns, int pasting)
{
    editor = std::make_unique<console::LineEditor>(console::columnsOfLine(prompt),
                                                   static_cast<std::size_t>(columns > 0 ? columns : 80), true,
                                                   pasting != 0, &history);
}

// One press, as the terminal sent it (an escape sequence whole, or
// characters); 0 while the line goes on, 1 when it ended, 2 at the end of
// the input. Characters after the one that ends the line are not taken.
EMSCRIPTEN_KEEPALIVE int bitlab_editor_press(const char* press)
{
    const std::string_view bytes(press);
    if (!bytes.empty() && bytes[0] == '\x1b') {
        editor->escapeSequence(bytes);
        return 0;
    }
    console::LineEditor::Step step = console::LineEditor::Step::Editing;
    for (std::size_t at = 0; at < bytes.size() && step == console::LineEditor::Step::Editing;) {
        std::size_t length = 0;
        const char32_t c = console::decodeUtf8(bytes.data(), bytes.size(), at, length);
        step = editor->character(c, bytes.substr(at, length));
        at += length;
    }
    return stepCode(step);
}

// The echo since it was last taken.
EMSCRIPTEN_KEEPALIVE const char* bitlab_editor_echo()
{
    taken = editor->takeEcho();
    return taken.c_str();
}

// What the line holds.
EMSCRIPTEN_KEEPALIVE const char* bitlab_editor_line()
{
    taken = utf8Of(editor->text());
    return taken.c_str();
}

// The terminal is now `columns` wide, the prompt `prompt`: the line laid
// out anew (xterm.js keeps the rows of the cursor's line where they
// stand), and the bytes that show it again from the prompt's first row.
EMSCRIPTEN_KEEPALIVE const char* bitlab_editor_resize(const char* prompt, int columns)
{
    const std::size_t rowsUp =
        editor->resize(console::columnsOfLine(prompt), static_cast<std::size_t>(columns > 0 ? columns : 80),
                       console::LineEditor::Rows::Kept);
    taken = rowsUp > 0 ? "\x1b[" + std::to_string(rowsUp) + "A" : "";
    taken += "\r\x1b[J" + std::string(prompt) + editor->shown();
    return taken.c_str();
}

// What the line shows (Tab as a blank, a control as ^X, a steering
// character as '?'), as the record of the run and the live region take it.
EMSCRIPTEN_KEEPALIVE const char* bitlab_editor_shown()
{
    taken = editor->shown();
    return taken.c_str();
}

// Whether a paste goes on past the line that ended.
EMSCRIPTEN_KEEPALIVE int bitlab_editor_pasting()
{
    return editor->pasting() ? 1 : 0;
}

// A new run: nothing of the last one's lines is recalled.
EMSCRIPTEN_KEEPALIVE void bitlab_editor_forget()
{
    editor.reset();
    history.lines.clear();
}

}  // extern "C"
