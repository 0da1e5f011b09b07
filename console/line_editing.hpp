// A line typed at a terminal, edited as a readline user expects: the
// editor that takes the place of the terminal driver's own line editing,
// which keeps only about 4 KB of a line and drops the rest. The POSIX
// backend reads the presses (posix/line_read.cpp); this file holds the
// line, decides what each press does to it and what the terminal is sent
// to show that, and never touches a descriptor, so that it is tested
// without a terminal.
//
//   Enter (CR or LF)          ends the line
//   Backspace (DEL, BS)       removes the character before the cursor
//   Delete, Ctrl+D            removes the character at the cursor; Ctrl+D
//                             on an empty line is the end of the input
//   Left, Right (Ctrl+B, F)   move the cursor a character
//   Home, End (Ctrl+A, E)     move it to the line's start or end
//   Ctrl+U                    removes what is before the cursor
//   Ctrl+K                    removes what is from the cursor on
//   Ctrl+W                    removes the word before the cursor and the
//                             blanks after it
//   Up, Down (Ctrl+P, N)      an earlier or later line of this run
//   a pasted text             taken as text: edit keys inside it are
//                             characters
//   other escape keys         nothing (function keys, Insert, Page Up)
//
// What the line shows: a character as it was typed; Tab as a blank; a
// control character as ^X, as the terminal driver shows it; a character
// that only steers the text (C1 controls, the bidirectional and other
// format characters) and a broken byte as '?', never raw. The cursor is
// followed across the terminal's rows, so that an edit reaches characters
// of earlier rows as well. A terminal without cursor movement (TERM=dumb)
// edits at the line's end only, within the cursor's row.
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

// A line as the editor holds it: its characters, what the terminal is
// sent to show them, and each one's columns and share of those bytes.
struct EditedText {
    struct Glyph {
        unsigned char width;  // 0 for a mark on the character before
        unsigned char bytes;
    };
    std::u32string text;
    std::string shown;
    std::vector<Glyph> glyphs;
};

// The lines of one run, oldest first, that Up and Down bring back: kept
// in memory only, each once after the line before it, none empty and none
// longer than kLongestRemembered characters (a long paste is read, not
// recalled).
struct LineHistory {
    static constexpr std::size_t kLongestRemembered = 10000;
    std::vector<EditedText> lines;
};

class LineEditor {
public:
    enum class Step { Editing, LineEnded, InputEnded };

    // `promptColumns`: the columns written on the line before the read;
    // `columns`: the terminal's width; `escapes`: whether the terminal
    // takes cursor movement (else removal works within a row only);
    // `pasting`: whether the line begins inside a pasted text (one whose
    // earlier lines went to earlier reads); `history`: the run's lines,
    // which Up and Down bring back and which the line joins when it ends
    // (none when null).
    LineEditor(std::size_t promptColumns, std::size_t columns, bool escapes, bool pasting,
               LineHistory* history = nullptr);

    // One character typed, as a character and as the terminal's bytes.
    Step character(char32_t typed, std::string_view bytes);
    // An escape sequence: the marks of a pasted text, or a key (the
    // cursor keys, Home, End, Delete; any other does nothing here).
    void escapeSequence(std::string_view sequence);

    // What a terminal does with the rows of the line being typed when its
    // width changes: wraps them anew to the new width (tmux, VTE), keeps
    // them where they stand, each cut or padded (xterm.js with the
    // cursor's line), or does not say.
    enum class Rows { Rewrapped, Kept, Unknown };
    // The environment variables by which the terminals that wrap their
    // rows anew name themselves (tmux, VTE, Konsole, kitty, Alacritty,
    // WezTerm, iTerm2, Windows Terminal).
    static constexpr const char* kRewrappingTerminals[] = {"TMUX",
                                                           "VTE_VERSION",
                                                           "KONSOLE_VERSION",
                                                           "KITTY_WINDOW_ID",
                                                           "ALACRITTY_WINDOW_ID",
                                                           "WEZTERM_EXECUTABLE",
                                                           "ITERM_SESSION_ID",
                                                           "WT_SESSION"};

    // The terminal is now `columns` wide, its prompt `promptColumns`: the
    // line laid out anew, the cursor where the caller puts it by writing
    // the prompt and shown() from the start of the prompt's first row.
    // Returns how many rows up from the cursor that start is: as the line
    // is laid out now where the rows were wrapped anew, as it was laid out
    // where they were kept; where the terminal does not say, the fewer of
    // the two, so that the redraw never erases what stands above the
    // prompt (at worst a row of the line stays shown twice).
    std::size_t resize(std::size_t promptColumns, std::size_t columns, Rows rows);

    // Whether a pasted text goes on past this line.
    bool pasting() const { return pasting_; }
    // What the line holds.
    const std::u32string& text() const { return line_.text; }
    // What the line shows, the terminal's bytes, with the moves that put
    // the cursor back where it stands in it (shown again after a stop).
    std::string shown() const;
    // The bytes for the terminal since the last take.
    std::string takeEcho();

private:
    struct Place {
        std::size_t row;  // from the row where the read began
        std::size_t column;
        bool operator==(const Place&) const = default;
    };

    // The presses.
    void insert(char32_t typed, std::string_view bytes);
    void erase(std::size_t first, std::size_t last);
    void moveCursor(std::size_t to);
    void recall(bool earlier);
    void replaceLine(const EditedText& line);
    void endLine();

    // The screen.
    Place promptEnd(std::size_t columns) const;
    std::size_t unitStart(std::size_t at) const;
    std::size_t unitEnd(std::size_t at) const;
    Place endOf(std::size_t count) const;
    Place cursorPlace() const;
    Place placeAfter(Place end, std::size_t width) const;
    bool sameSpot(Place a, Place b) const;
    std::size_t shownOffset(std::size_t count) const;
    void redrawFrom(std::size_t first, bool erase, bool marksChanged);
    void writeFrom(std::size_t first);
    void moveTo(Place target);
    std::string movesTo(Place from, Place target) const;
    void backWithinRow(Place target);

    EditedText line_;
    std::vector<Place> places_;  // where each character is shown
    std::string echo_;
    std::size_t width_;
    Place prompt_;            // where the text begins; column width_ when the prompt fills its row
    Place screen_;            // the terminal's cursor; column width_ when it waits to wrap
    std::size_t cursor_ = 0;  // in the text
    bool escapes_;
    bool pasting_;
    LineHistory* history_;
    std::size_t recalled_ = 0;  // the history line shown; the history's size for the line typed
    EditedText typed_;          // the line typed, while an earlier one is shown
};

}  // namespace console
