#include "line_editing.hpp"

#include <algorithm>

#include "code_page.hpp"
#include "key_codes.hpp"

namespace console {
namespace {

constexpr char32_t kStartOfLine = 0x01;  // Ctrl+A
constexpr char32_t kBack = 0x02;         // Ctrl+B
constexpr char32_t kEndOfInput = 0x04;   // Ctrl+D
constexpr char32_t kEndOfLine = 0x05;    // Ctrl+E
constexpr char32_t kForward = 0x06;      // Ctrl+F
constexpr char32_t kBackspace = 0x08;
constexpr char32_t kKillToEnd = 0x0b;  // Ctrl+K
constexpr char32_t kNext = 0x0e;       // Ctrl+N
constexpr char32_t kPrevious = 0x10;   // Ctrl+P
constexpr char32_t kKillLine = 0x15;   // Ctrl+U
constexpr char32_t kKillWord = 0x17;   // Ctrl+W
constexpr char32_t kDelete = 0x7f;

// The keys' escape sequences, as xterm sends them in its normal and its
// application cursor mode, and as the VT220 and rxvt send Home and End.
enum class Key { None, Left, Right, Up, Down, Home, End, DeleteForward };

Key keyOf(std::string_view sequence)
{
    struct Named {
        std::string_view sequence;
        Key key;
    };
    static constexpr Named kKeys[] = {
        {"\x1b[D", Key::Left},
        {"\x1bOD", Key::Left},
        {"\x1b[C", Key::Right},
        {"\x1bOC", Key::Right},
        {"\x1b[A", Key::Up},
        {"\x1bOA", Key::Up},
        {"\x1b[B", Key::Down},
        {"\x1bOB", Key::Down},
        {"\x1b[H", Key::Home},
        {"\x1bOH", Key::Home},
        {"\x1b[1~", Key::Home},
        {"\x1b[7~", Key::Home},
        {"\x1b[F", Key::End},
        {"\x1bOF", Key::End},
        {"\x1b[4~", Key::End},
        {"\x1b[8~", Key::End},
        {"\x1b[3~", Key::DeleteForward},
    };
    for (const Named& named : kKeys) {
        if (named.sequence == sequence) {
            return named.key;
        }
    }
    return Key::None;
}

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

LineEditor::LineEditor(std::size_t promptColumns, std::size_t columns, bool escapes, bool pasting, LineHistory* history)
    : width_(std::max<std::size_t>(columns, 1)), escapes_(escapes), pasting_(pasting), history_(history)
{
    prompt_ = promptEnd(promptColumns);
    screen_ = prompt_;
    recalled_ = history_ == nullptr ? 0 : history_->lines.size();
}

std::size_t LineEditor::resize(std::size_t promptColumns, std::size_t columns, Rows rows)
{
    const std::size_t rowsBefore = screen_.row;
    width_ = std::max<std::size_t>(columns, 1);
    prompt_ = promptEnd(promptColumns);
    for (std::size_t i = 0; i < places_.size(); ++i) {
        places_[i] = placeAfter(endOf(i), line_.glyphs[i].width);
    }
    screen_ = cursorPlace();
    switch (rows) {
    case Rows::Rewrapped:
        return screen_.row;
    case Rows::Kept:
        return rowsBefore;
    default:
        return std::min(rowsBefore, screen_.row);
    }
}

LineEditor::Step LineEditor::character(char32_t typed, std::string_view bytes)
{
    if (typed == '\r' || typed == '\n') {
        endLine();
        return Step::LineEnded;
    }
    if (pasting_) {
        insert(typed, bytes);
        return Step::Editing;
    }
    const std::size_t size = line_.text.size();
    switch (typed) {
    case kEndOfInput:
        if (size == 0) {
            return Step::InputEnded;
        }
        erase(cursor_, unitEnd(cursor_));
        break;
    case kBackspace:
    case kDelete:
        if (cursor_ > 0) {
            erase(cursor_ - 1, cursor_);
        }
        break;
    case kKillLine:
        erase(0, cursor_);
        break;
    case kKillToEnd:
        erase(cursor_, size);
        break;
    case kKillWord: {
        std::size_t first = cursor_;
        while (first > 0 && isBlank(line_.text[first - 1])) {
            --first;
        }
        while (first > 0 && !isBlank(line_.text[first - 1])) {
            --first;
        }
        erase(first, cursor_);
        break;
    }
    case kStartOfLine:
        moveCursor(0);
        break;
    case kEndOfLine:
        moveCursor(size);
        break;
    case kBack:
        moveCursor(cursor_ > 0 ? unitStart(cursor_ - 1) : 0);
        break;
    case kForward:
        moveCursor(unitEnd(cursor_));
        break;
    case kPrevious:
    case kNext:
        recall(typed == kPrevious);
        break;
    default:
        insert(typed, bytes);
        break;
    }
    return Step::Editing;
}

void LineEditor::escapeSequence(std::string_view sequence)
{
    if (sequence == keys::kPasteBegins) {
        pasting_ = true;
        return;
    }
    if (sequence == keys::kPasteEnds) {
        pasting_ = false;
        return;
    }
    if (pasting_) {
        return;  // a key's sequence inside a paste is no key
    }
    switch (keyOf(sequence)) {
    case Key::Left:
        moveCursor(cursor_ > 0 ? unitStart(cursor_ - 1) : 0);
        break;
    case Key::Right:
        moveCursor(unitEnd(cursor_));
        break;
    case Key::Home:
        moveCursor(0);
        break;
    case Key::End:
        moveCursor(line_.text.size());
        break;
    case Key::Up:
    case Key::Down:
        recall(keyOf(sequence) == Key::Up);
        break;
    case Key::DeleteForward:
        erase(cursor_, unitEnd(cursor_));
        break;
    case Key::None:
        break;
    }
}

std::string LineEditor::shown() const
{
    if (!escapes_ || cursor_ == line_.text.size()) {
        return line_.shown;
    }
    return line_.shown + movesTo(endOf(line_.text.size()), cursorPlace());
}

std::string LineEditor::takeEcho()
{
    std::string taken;
    taken.swap(echo_);
    return taken;
}

// --- the presses -------------------------------------------------------------

void LineEditor::insert(char32_t typed, std::string_view bytes)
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
    const std::size_t at = cursor_;
    const EditedText::Glyph glyph{static_cast<unsigned char>(width), static_cast<unsigned char>(shows.size())};
    if (at == line_.text.size()) {
        // At the end, as most typing and every paste: the terminal is sent
        // the character alone.
        moveTo(endOf(at));
        line_.text += typed;
        line_.shown += shows;
        line_.glyphs.push_back(glyph);
        places_.push_back(placeAfter(endOf(at), width));
        cursor_ = at + 1;
        echo_ += shows;
        screen_ = endOf(cursor_);
        return;
    }
    if (!escapes_) {
        return;  // the cursor stands at the end there
    }
    line_.shown.insert(shownOffset(at), shows);
    line_.text.insert(line_.text.begin() + static_cast<std::ptrdiff_t>(at), typed);
    line_.glyphs.insert(line_.glyphs.begin() + static_cast<std::ptrdiff_t>(at), glyph);
    places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), Place{});
    cursor_ = at + 1;
    redrawFrom(at, true, width == 0);
}

// Removes the characters from `first` to `last` (not included).
void LineEditor::erase(std::size_t first, std::size_t last)
{
    if (first >= last) {
        return;
    }
    bool marks = false;
    for (std::size_t i = first; i < last; ++i) {
        marks = marks || line_.glyphs[i].width == 0;
    }
    const std::size_t offset = shownOffset(first);
    line_.shown.erase(offset, shownOffset(last) - offset);
    const auto from = static_cast<std::ptrdiff_t>(first);
    const auto to = static_cast<std::ptrdiff_t>(last);
    line_.text.erase(line_.text.begin() + from, line_.text.begin() + to);
    line_.glyphs.erase(line_.glyphs.begin() + from, line_.glyphs.begin() + to);
    places_.erase(places_.begin() + from, places_.begin() + to);
    if (cursor_ >= last) {
        cursor_ -= last - first;
    } else if (cursor_ > first) {
        cursor_ = first;
    }
    redrawFrom(first, true, marks);
}

void LineEditor::moveCursor(std::size_t to)
{
    if (!escapes_ || to == cursor_) {
        return;
    }
    cursor_ = to;
    moveTo(cursorPlace());
}

// Up (`earlier`) or Down: the line before or after the one shown, the
// line being typed after the last.
void LineEditor::recall(bool earlier)
{
    if (history_ == nullptr) {
        return;
    }
    const std::size_t newest = history_->lines.size();
    if (earlier ? recalled_ == 0 : recalled_ >= newest) {
        return;
    }
    if (recalled_ == newest) {
        typed_ = line_;
    }
    recalled_ = earlier ? recalled_ - 1 : recalled_ + 1;
    replaceLine(recalled_ == newest ? typed_ : history_->lines[recalled_]);
}

// The line shown and held becomes `line`, the cursor at its end.
void LineEditor::replaceLine(const EditedText& line)
{
    if (!escapes_) {
        erase(0, line_.text.size());
        for (std::size_t i = 0, offset = 0; i < line.text.size(); ++i) {
            const std::size_t bytes = line.glyphs[i].bytes;
            line_.text += line.text[i];
            line_.shown.append(line.shown, offset, bytes);
            line_.glyphs.push_back(line.glyphs[i]);
            places_.push_back(placeAfter(endOf(i), line.glyphs[i].width));
            echo_.append(line.shown, offset, bytes);
            offset += bytes;
        }
        cursor_ = line_.text.size();
        screen_ = endOf(cursor_);
        return;
    }
    const bool drawn = !line_.text.empty();
    line_ = line;
    places_.assign(line_.text.size(), Place{});
    cursor_ = line_.text.size();
    redrawFrom(0, drawn, false);
}

// Enter: the cursor to the line's end, then the line end (as the
// programs' own: the terminal adds the CR). The line joins the history.
void LineEditor::endLine()
{
    moveCursor(line_.text.size());
    echo_ += '\n';
    if (history_ == nullptr || line_.text.empty() || line_.text.size() > LineHistory::kLongestRemembered) {
        return;
    }
    std::vector<EditedText>& lines = history_->lines;
    if (lines.empty() || lines.back().text != line_.text) {
        lines.push_back(line_);
    }
}

// --- the screen --------------------------------------------------------------

// Where the text begins after a prompt of `columns`: a prompt that fills
// its last row leaves the cursor at that row's end.
LineEditor::Place LineEditor::promptEnd(std::size_t columns) const
{
    const std::size_t row = columns == 0 ? 0 : (columns - 1) / width_;
    return {row, columns - row * width_};
}

// A character and the marks on it are one unit for the cursor: the unit
// that holds `at`, and the end of the unit that begins at `at`.
std::size_t LineEditor::unitStart(std::size_t at) const
{
    while (at > 0 && at < line_.glyphs.size() && line_.glyphs[at].width == 0) {
        --at;
    }
    return at;
}

std::size_t LineEditor::unitEnd(std::size_t at) const
{
    const std::size_t size = line_.glyphs.size();
    if (at >= size) {
        return size;
    }
    ++at;
    while (at < size && line_.glyphs[at].width == 0) {
        ++at;
    }
    return at;
}

// Where the cursor stands after the first `count` characters.
LineEditor::Place LineEditor::endOf(std::size_t count) const
{
    if (count == 0) {
        return prompt_;
    }
    const Place& last = places_[count - 1];
    return {last.row, last.column + line_.glyphs[count - 1].width};
}

LineEditor::Place LineEditor::cursorPlace() const
{
    return cursor_ < places_.size() ? places_[cursor_] : endOf(cursor_);
}

// Where a character of `width` columns goes after `end`: one that does not
// fit in the row goes to the next, as the terminal wraps it.
LineEditor::Place LineEditor::placeAfter(Place end, std::size_t width) const
{
    if (width > 0 && end.column + width > width_ && end.column > 0) {
        return {end.row + 1, 0};
    }
    return end;
}

// The end of a full row, where the terminal waits to wrap, and the start
// of the next row take the next character alike.
bool LineEditor::sameSpot(Place a, Place b) const
{
    const auto wrapsTo = [this](Place full, Place next) {
        return full.column == width_ && next.row == full.row + 1 && next.column == 0;
    };
    return a == b || wrapsTo(a, b) || wrapsTo(b, a);
}

std::size_t LineEditor::shownOffset(std::size_t count) const
{
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        offset += line_.glyphs[i].bytes;
    }
    return offset;
}

// The line shown again from its character `first` on, whose text has
// changed: the characters before it stay where they are. `erase`: the
// screen holds text from there on; `marksChanged`: a mark was put on or
// taken off the character before, which is then written again.
void LineEditor::redrawFrom(std::size_t first, bool erase, bool marksChanged)
{
    std::size_t from = unitStart(std::min(first, line_.text.size()));
    if (marksChanged && from > 0 && from == first) {
        from = unitStart(from - 1);
    }
    if (!escapes_) {
        backWithinRow(endOf(from));
        writeFrom(from);
        return;
    }
    // The redraw begins where a character can be reached: not at the end
    // of a full row (erasing there would erase the row's last character).
    while (from > 0 && endOf(from).column >= width_) {
        from = unitStart(from - 1);
    }
    Place anchor = endOf(from);
    if (anchor.column >= width_) {
        anchor = {anchor.row + 1, 0};  // the prompt fills its row: the text begins on the next
    }
    if (erase) {
        moveTo(anchor);
        echo_ += "\x1b[J";
    }
    writeFrom(from);
    moveTo(cursorPlace());
}

// The characters from `first` on written at the cursor, placed anew.
void LineEditor::writeFrom(std::size_t first)
{
    const std::size_t size = line_.text.size();
    for (std::size_t i = first; i < size; ++i) {
        places_[i] = placeAfter(endOf(i), line_.glyphs[i].width);
    }
    if (first < size) {
        echo_.append(line_.shown, shownOffset(first), std::string::npos);
        screen_ = endOf(size);
    }
}

void LineEditor::moveTo(Place target)
{
    if (sameSpot(screen_, target)) {
        return;
    }
    if (target.column >= width_) {
        // The end of a full row: its last character written again leaves
        // the terminal waiting to wrap after it.
        const std::size_t size = line_.text.size();
        const std::size_t last = size > 0 ? unitStart(size - 1) : 0;
        if (size == 0) {
            moveTo({target.row + 1, 0});
            return;
        }
        moveTo(places_[last]);
        echo_.append(line_.shown, shownOffset(last), std::string::npos);
        screen_ = target;
        return;
    }
    echo_ += movesTo(screen_, target);
    screen_ = target;
}

// The terminal's moves from `from` to `target` (a column within the row).
std::string LineEditor::movesTo(Place from, Place target) const
{
    std::string moves;
    if (from.row > target.row) {
        moves += "\x1b[" + std::to_string(from.row - target.row) + "A";
    } else if (target.row > from.row) {
        moves += "\x1b[" + std::to_string(target.row - from.row) + "B";
    }
    moves += '\r';
    if (target.column > 0) {
        moves += "\x1b[" + std::to_string(target.column) + "C";
    }
    return moves;
}

// Without cursor movement: back over the columns of the cursor's row down
// to `target` (the row above cannot be reached), each one blanked.
void LineEditor::backWithinRow(Place target)
{
    const std::size_t column = std::min(screen_.column, width_);
    const std::size_t back = screen_.row == target.row ? column - std::min(column, target.column) : column;
    for (std::size_t i = 0; i < back; ++i) {
        echo_ += "\b \b";
    }
    screen_ = screen_.row == target.row ? target : Place{screen_.row, 0};
}

}  // namespace console
