#include "line_editing.hpp"

#include <algorithm>

#include "code_page.hpp"
#include "key_codes.hpp"

namespace console {
namespace {

constexpr char32_t kEndOfInput = 0x04;  // Ctrl+D
constexpr char32_t kBackspace = 0x08;
constexpr char32_t kKillLine = 0x15;  // Ctrl+U
constexpr char32_t kKillWord = 0x17;  // Ctrl+W
constexpr char32_t kDelete = 0x7f;

bool isBlank(char32_t c)
{
    return c == ' ' || c == '\t';
}

bool isControl(char32_t c)
{
    return c < 0x20 || c == kDelete;
}

// Characters that steer how text is shown rather than show anything: the
// C1 controls, the bidirectional controls and the other invisible format
// characters, and U+FFFD, which stands for a byte that began no character.
bool steers(char32_t c)
{
    return (c >= 0x80 && c <= 0x9f) || c == 0x061c || (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) ||
           (c >= 0x2060 && c <= 0x206f) || c == 0xfeff || c == 0xfffd;
}

struct Range {
    char32_t first;
    char32_t last;
};

// The characters a terminal shows in two columns: the East Asian wide and
// full-width blocks and the emoji blocks.
constexpr Range kWide[] = {
    {0x1100, 0x115f}, {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},   {0x4e00, 0x9fff},
    {0xa000, 0xa4cf}, {0xac00, 0xd7a3},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f},   {0xff00, 0xff60},
    {0xffe0, 0xffe6}, {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd},
};

// The combining marks a terminal puts on the character before them.
constexpr Range kCombining[] = {
    {0x0300, 0x036f}, {0x0483, 0x0489}, {0x0591, 0x05bd}, {0x0610, 0x061a}, {0x064b, 0x065f},
    {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff}, {0x20d0, 0x20ff}, {0xfe20, 0xfe2f},
};

bool within(const Range* begin, const Range* end, char32_t c)
{
    return std::any_of(begin, end, [c](const Range& range) { return c >= range.first && c <= range.last; });
}

std::size_t columnsOf(char32_t c)
{
    if (within(std::begin(kCombining), std::end(kCombining), c)) {
        return 0;
    }
    return within(std::begin(kWide), std::end(kWide), c) ? 2 : 1;
}

}  // namespace

std::size_t columnsOfLine(std::string_view utf8)
{
    std::size_t columns = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 0;
        const char32_t c = decodeUtf8(utf8.data(), utf8.size(), at, length);
        at += length;
        if (c == '\r') {
            columns = 0;
        } else if (c == '\b') {
            columns -= columns > 0 ? 1 : 0;
        } else if (c == '\t') {
            columns += 8 - columns % 8;
        } else if (!isControl(c)) {
            columns += columnsOf(c);
        }
    }
    return columns;
}

LineEditor::LineEditor(std::size_t promptColumns, std::size_t columns, bool escapes, bool pasting)
    : width_(std::max<std::size_t>(columns, 1)), escapes_(escapes), pasting_(pasting)
{
    // A prompt that fills its last row leaves the cursor at that row's end.
    row_ = promptColumns == 0 ? 0 : (promptColumns - 1) / width_;
    column_ = promptColumns - row_ * width_;
}

LineEditor::Step LineEditor::character(char32_t typed, std::string_view bytes)
{
    if (typed == '\r' || typed == '\n') {
        echo_ += '\n';  // as the programs' own line ends: the terminal adds the CR
        return Step::LineEnded;
    }
    if (pasting_) {
        append(typed, bytes);
        return Step::Editing;
    }
    switch (typed) {
    case kEndOfInput:
        return text_.empty() ? Step::InputEnded : Step::Editing;
    case kBackspace:
    case kDelete:
        if (!text_.empty()) {
            removeFrom(text_.size() - 1);
        }
        return Step::Editing;
    case kKillLine:
        if (!text_.empty()) {
            removeFrom(0);
        }
        return Step::Editing;
    case kKillWord: {
        std::size_t first = text_.size();
        while (first > 0 && isBlank(text_[first - 1])) {
            --first;
        }
        while (first > 0 && !isBlank(text_[first - 1])) {
            --first;
        }
        if (first < text_.size()) {
            removeFrom(first);
        }
        return Step::Editing;
    }
    default:
        append(typed, bytes);
        return Step::Editing;
    }
}

void LineEditor::escapeSequence(std::string_view sequence)
{
    if (sequence == keys::kPasteBegins) {
        pasting_ = true;
    } else if (sequence == keys::kPasteEnds) {
        pasting_ = false;
    }
}

std::string LineEditor::shown() const
{
    return shown_;
}

std::string LineEditor::takeEcho()
{
    std::string taken;
    taken.swap(echo_);
    return taken;
}

void LineEditor::append(char32_t typed, std::string_view bytes)
{
    std::string shows;
    std::size_t width = 1;
    if (typed == '\t') {
        shows = " ";
    } else if (isControl(typed)) {
        shows = {'^', static_cast<char>(typed ^ 0x40)};
        width = 2;
    } else if (steers(typed)) {
        shows = "?";
    } else {
        shows = bytes;
        width = columnsOf(typed);
    }
    text_ += typed;
    cells_.push_back(place(width, shows.size()));
    shown_ += shows;
    echo_ += shows;
}

// Where a character of `width` columns goes, the cursor moved past it: a
// character that does not fit in the row goes to the next, as the terminal
// wraps it.
LineEditor::Cell LineEditor::place(std::size_t width, std::size_t shownBytes)
{
    if (width > 0 && column_ + width > width_ && column_ > 0) {
        ++row_;
        column_ = 0;
    }
    const Cell cell{row_, column_, width, shownBytes};
    column_ += width;
    return cell;
}

// Removes the characters from `first` on. A combining mark is removed from
// the screen by writing its character again without it.
void LineEditor::removeFrom(std::size_t first)
{
    std::size_t redrawn = first;
    while (redrawn > 0 && cells_[redrawn].width == 0) {
        --redrawn;
    }
    std::size_t keptBytes = shown_.size();
    for (std::size_t i = redrawn; i < cells_.size(); ++i) {
        keptBytes -= cells_[i].shownBytes;
    }
    moveBackTo(cells_[redrawn]);
    std::vector<Cell> again(cells_.begin() + static_cast<std::ptrdiff_t>(redrawn),
                            cells_.begin() + static_cast<std::ptrdiff_t>(first));
    cells_.resize(redrawn);
    text_.resize(first);
    for (const Cell& cell : again) {
        echo_.append(shown_, keptBytes, cell.shownBytes);
        keptBytes += cell.shownBytes;
        cells_.push_back(place(cell.width, cell.shownBytes));
    }
    shown_.resize(keptBytes);
}

// The cursor to where `cell` begins, and everything after it erased.
void LineEditor::moveBackTo(const Cell& cell)
{
    if (escapes_) {
        if (row_ > cell.row) {
            echo_ += "\x1b[" + std::to_string(row_ - cell.row) + "A";
        }
        echo_ += '\r';
        if (cell.column > 0) {
            echo_ += "\x1b[" + std::to_string(cell.column) + "C";
        }
        echo_ += "\x1b[J";
    } else {
        // Back over the columns of this row only: a terminal without cursor
        // movement cannot reach the row above.
        const std::size_t back = row_ == cell.row ? column_ - cell.column : column_;
        for (std::size_t i = 0; i < back; ++i) {
            echo_ += "\b \b";
        }
    }
    row_ = cell.row;
    column_ = cell.column;
}

}  // namespace console
