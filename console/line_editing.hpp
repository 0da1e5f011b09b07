// A line typed at a terminal, edited as a person expects of a terminal:
// the editor that takes the place of the terminal driver's own line
// editing, which keeps only about 4 KB of a line and drops the rest. The
// POSIX backend reads the presses (posix/text.cpp); this file holds the
// line, decides what each press does to it and what the terminal is sent
// to show that, and never touches a descriptor, so that it is tested
// without a terminal.
//
//   Enter (CR or LF)     ends the line
//   Backspace (DEL, BS)  removes the last character, a whole one
//   Ctrl+U               removes the whole line
//   Ctrl+W               removes the last word and the blanks after it
//   Ctrl+D               on an empty line, the end of the input; else nothing
//   a pasted text        taken as text: edit keys inside it are characters
//   other escape keys    nothing (arrows, function keys)
//
// What the line shows: a character as it was typed; Tab as a blank; a
// control character as ^X, as the terminal driver shows it; a character
// that only steers the text (C1 controls, the bidirectional and other
// format characters) and a broken byte as '?', never raw. The cursor is
// followed across the terminal's rows, so that an edit removes characters
// from earlier rows as well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The columns a line of shown text (UTF-8) leaves before the cursor: CR
// goes back to the start, BS one column back, Tab on to the next multiple
// of eight, BEL takes none; East Asian wide characters take two.
std::size_t columnsOfLine(std::string_view utf8);

class LineEditor {
public:
    enum class Step { Editing, LineEnded, InputEnded };

    // `promptColumns`: the columns written on the line before the read;
    // `columns`: the terminal's width; `escapes`: whether the terminal
    // takes cursor movement (else removal works within a row only);
    // `pasting`: whether the line begins inside a pasted text (one whose
    // earlier lines went to earlier reads).
    LineEditor(std::size_t promptColumns, std::size_t columns, bool escapes, bool pasting);

    // One character typed, as a character and as the terminal's bytes.
    Step character(char32_t typed, std::string_view bytes);
    // An escape sequence: the marks of a pasted text; any other is a key
    // that does nothing here.
    void escapeSequence(std::string_view sequence);

    // Whether a pasted text goes on past this line.
    bool pasting() const { return pasting_; }
    // What the line holds.
    const std::u32string& text() const { return text_; }
    // What the line shows, the terminal's bytes.
    std::string shown() const;
    // The bytes for the terminal since the last take.
    std::string takeEcho();

private:
    struct Cell {
        std::size_t row;  // from the row where the read began
        std::size_t column;
        std::size_t width;
        std::size_t shownBytes;  // what it shows, in shown_
    };

    void append(char32_t typed, std::string_view bytes);
    Cell place(std::size_t width, std::size_t shownBytes);
    void removeFrom(std::size_t first);
    void moveBackTo(const Cell& cell);

    std::u32string text_;
    std::vector<Cell> cells_;
    std::string shown_;
    std::string echo_;
    std::size_t width_;
    std::size_t row_ = 0;
    std::size_t column_;  // the columns used in row_, width_ when it is full
    bool escapes_;
    bool pasting_;
};

}  // namespace console
