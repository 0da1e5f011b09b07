// A small model of a terminal screen, fed with what a program's terminal
// shows. For programs whose output arrives as a repainted screen rather
// than as their own byte stream (a Wine console mapped onto a pty):
// cursor moves, erasures and colours are applied, so that the text can be
// compared as a person reads it.
#pragma once

#include <string>
#include <vector>

namespace bitlab::test {

class ScreenModel {
public:
    ScreenModel(int rows, int columns);

    // Feeds terminal output (UTF-8, escape sequences); may stop anywhere,
    // even inside a sequence.
    void feed(const std::string& bytes);

    // The terminal made `columns` wide, as xterm does it: each row cut or
    // padded where it stands, none wrapped anew; the cursor kept within.
    void resize(int columns);

    // Every line that scrolled off and every line on the screen, as text
    // without trailing blanks, one line end each.
    std::string text() const;
    // The last title set (OSC 0 or 2).
    const std::string& title() const { return title_; }
    // Whether any text was drawn in this SGR foreground code (30-37, 90-97).
    bool drewInForeground(int code) const;

private:
    struct Cell {
        std::string character = " ";
        int foreground = 39;
    };
    void put(const std::string& character);
    void lineFeed();
    void sequence(char final, const std::string& parameters);
    void osc(const std::string& text);
    std::string lineText(const std::vector<Cell>& line) const;

    int rows_;
    int columns_;
    std::vector<std::vector<Cell>> screen_;
    std::vector<std::string> scrolledOff_;
    int row_ = 0;
    int column_ = 0;
    int foreground_ = 39;
    std::vector<int> foregroundsUsed_;
    std::string pending_;  // an unfinished sequence or UTF-8 character
    std::string title_;
};

}  // namespace bitlab::test
