/*
 * Turns a stream of terminal output into a grid of cells that can be read back as text. The feed
 * method splits the bytes into controls, escape sequences and UTF-8 characters; it handles the
 * simplest controls itself and passes the rest on to methods that change the shared cursor,
 * colour, grid and title. Rows pushed off the top are kept as text, so they can be returned ahead
 * of the rows still on the screen. Pieces of output may be of any size but must come in order,
 * because an unfinished tail waits for the next one.
 */
#include "screen_model.hpp"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace bitlab::test {
namespace {

// An empty part counts as 0, so ";5" gives 0 and 5, while an empty text gives no values at all.
std::vector<int> numbers(const std::string& parameters)
{
    std::vector<int> values;
    std::stringstream in(parameters);
    for (std::string part; std::getline(in, part, ';');) {
        values.push_back(part.empty() ? 0 : static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
    }
    return values;
}

// Zero counts as missing, so a cursor move with parameter 0 still goes one step.
int first(const std::vector<int>& values, int otherwise)
{
    return values.empty() || values[0] == 0 ? otherwise : values[0];
}

// Judged by the first byte alone: 0xD0 gives 2, 0xE2 gives 3.
std::size_t utf8Length(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

ScreenModel::ScreenModel(int rows, int columns)
    : rows_(rows), columns_(columns),
      screen_(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(columns)))
{
}

void ScreenModel::resize(int columns)
{
    columns_ = columns;
    for (std::vector<Cell>& line : screen_) {
        line.resize(static_cast<std::size_t>(columns));
    }
    // Without this, a cursor at column 60 in a terminal narrowed to 40 would wrap on the next
    // character; it stands at 39 instead.
    column_ = std::min(column_, columns_ - 1);
}

void ScreenModel::feed(const std::string& bytes)
{
    // What the last call left unfinished goes in front, so a sequence cut in two is read again
    // from its ESC.
    std::string input = pending_ + bytes;
    pending_.clear();
    std::size_t at = 0;
    while (at < input.size()) {
        const auto c = static_cast<unsigned char>(input[at]);
        if (c == 0x1b) {
            if (at + 1 >= input.size()) {
                pending_ = input.substr(at);
                return;
            }
            const char kind = input[at + 1];
            if (kind == '[') {
                std::size_t end = at + 2;
                // Parameters run up to the first byte from 0x40 to 0x7e, which names the
                // operation: in "31m" that is the m.
                while (end < input.size() && !(input[end] >= 0x40 && input[end] <= 0x7e)) {
                    ++end;
                }
                if (end >= input.size()) {
                    pending_ = input.substr(at);
                    return;
                }
                sequence(input[end], input.substr(at + 2, end - at - 2));
                at = end + 1;
            } else if (kind == ']') {
                const std::size_t bell = input.find('\x07', at);
                const std::size_t st = input.find("\x1b\\", at + 2);
                // A title ends at BEL or at ESC and backslash, whichever comes first. An absent
                // one is npos, the largest value, so min picks the other.
                const std::size_t end = std::min(bell, st);
                if (end == std::string::npos) {
                    pending_ = input.substr(at);
                    return;
                }
                osc(input.substr(at + 2, end - at - 2));
                at = end + (end == bell ? 1 : 2);
            } else {
                at += 2;  // a two-byte sequence (charset, keypad mode ...)
            }
            continue;
        }
        if (c == '\r') {
            column_ = 0;
        } else if (c == '\n') {
            lineFeed();
        } else if (c == '\b') {
            column_ = std::max(0, column_ - 1);
        } else if (c == '\t') {
            // Tab stops stand at every eighth column: from 5 to 8, from 8 to 16, but not past the
            // last column.
            column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
        } else if (c >= 0x20) {
            const std::size_t length = utf8Length(c);
            if (at + length > input.size()) {
                pending_ = input.substr(at);
                return;
            }
            put(input.substr(at, length));
            at += length;
            continue;
        }
        ++at;
    }
}

void ScreenModel::put(const std::string& character)
{
    // The wrap waits for the next character. A row filled to its last column leaves the cursor
    // just past it, so a following CR LF does not add a blank row.
    if (column_ >= columns_) {
        column_ = 0;
        lineFeed();
    }
    Cell& cell = screen_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
    cell.character = character;
    cell.foreground = foreground_;
    // Blanks show no foreground, so they do not count as text drawn in a colour.
    if (character != " ") {
        foregroundsUsed_.push_back(foreground_);
    }
    ++column_;
}

void ScreenModel::lineFeed()
{
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    // On the bottom row the cursor stays where it is and the rows move up; the top one is saved
    // before it is erased.
    scrolledOff_.push_back(lineText(screen_.front()));
    screen_.erase(screen_.begin());
    screen_.emplace_back(static_cast<std::size_t>(columns_));
}

void ScreenModel::sequence(char final, const std::string& parameters)
{
    if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>')) {
        return;  // private modes
    }
    const std::vector<int> values = numbers(parameters);
    // Clears from `from` up to but not including `to`, cut to the row's width, so callers may pass
    // ends outside it.
    auto clearCells = [this](int row, int from, int to) {
        for (int c = std::max(0, from); c < std::min(columns_, to); ++c) {
            screen_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] = Cell{};
        }
    };
    switch (final) {
    case 'H':
    case 'f':
        row_ = std::clamp(first(values, 1) - 1, 0, rows_ - 1);
        // Positions count from 1 in the sequence and from 0 here: "3;7H" sets row 2 and column 6.
        column_ = std::clamp((values.size() > 1 && values[1] > 0 ? values[1] : 1) - 1, 0, columns_ - 1);
        break;
    case 'A':
        row_ = std::max(0, row_ - first(values, 1));
        break;
    case 'B':
        row_ = std::min(rows_ - 1, row_ + first(values, 1));
        break;
    case 'C':
        column_ = std::min(columns_ - 1, column_ + first(values, 1));
        break;
    case 'D':
        column_ = std::max(0, column_ - first(values, 1));
        break;
    case 'G':
        column_ = std::clamp(first(values, 1) - 1, 0, columns_ - 1);
        break;
    case 'd':
        row_ = std::clamp(first(values, 1) - 1, 0, rows_ - 1);
        break;
    case 'X':
        clearCells(row_, column_, column_ + first(values, 1));
        break;
    case 'K': {
        const int mode = values.empty() ? 0 : values[0];
        // Mode 0 clears from the cursor to the end, mode 1 from the start through the cursor's own
        // cell, mode 2 the whole row.
        clearCells(row_, mode == 0 ? column_ : 0, mode == 1 ? column_ + 1 : columns_);
        break;
    }
    case 'J': {
        const int mode = values.empty() ? 0 : values[0];
        for (int r = 0; r < rows_; ++r) {
            if (mode == 2 || (mode == 0 && r > row_) || (mode == 1 && r < row_)) {
                clearCells(r, 0, columns_);
            }
        }
        if (mode == 0) {
            clearCells(row_, column_, columns_);
        }
        break;
    }
    case 'm':
        // A bare "m" has no values for the loop to see, yet it means a reset.
        if (values.empty()) {
            foreground_ = 39;
        }
        for (const int value : values) {
            if (value == 0 || value == 39) {
                foreground_ = 39;
            } else if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97)) {
                foreground_ = value;
            }
        }
        break;
    default:
        break;
    }
}

void ScreenModel::osc(const std::string& text)
{
    const std::size_t semicolon = text.find(';');
    const std::string kind = text.substr(0, semicolon);
    // Only the first semicolon separates, so a title may hold more of them.
    if ((kind == "0" || kind == "2") && semicolon != std::string::npos) {
        title_ = text.substr(semicolon + 1);
    }
}

std::string ScreenModel::lineText(const std::vector<Cell>& line) const
{
    std::string text;
    for (const Cell& cell : line) {
        text += cell.character;
    }
    // For a blank row the search gives npos, and npos + 1 is 0, so the text is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string ScreenModel::text() const
{
    std::string all;
    for (const std::string& line : scrolledOff_) {
        all += line + "\n";
    }
    for (const auto& line : screen_) {
        all += lineText(line) + "\n";
    }
    return all;
}

bool ScreenModel::drewInForeground(int code) const
{
    // Colours are remembered from the moment of drawing, so text since erased or scrolled off
    // still counts.
    return std::find(foregroundsUsed_.begin(), foregroundsUsed_.end(), code) != foregroundsUsed_.end();
}

}  // namespace bitlab::test
