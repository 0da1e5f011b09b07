// The line editor of terminal line reads: what each press does to the line
// and the bytes the terminal is sent to show it, across wrapped rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_page.hpp"
#include "line_editing.hpp"

namespace {

using console::LineEditor;

// The marks a terminal in bracketed paste mode sends before and after pasted text. Between them
// the editor must take control characters as text, not as edit keys.
constexpr const char* kPasteBegins = "\x1b[200~";
constexpr const char* kPasteEnds = "\x1b[201~";

// One run of the editor from an empty line: the layout it starts with, the presses, and the text
// and exact bytes expected at the end. The echo is compared byte for byte, so a different but
// equally good way to move the cursor fails the case too.
struct EditCase {
    const char* label;
    // Columns already taken on the row where typing begins. With 8 of 10 taken, the third typed
    // letter is the first on the next row.
    std::size_t promptColumns;
    std::size_t columns;
    std::vector<std::string> presses;  // each one character (UTF-8) or one escape sequence
    std::u32string text;               // what the line holds after them
    std::string echo;                  // what the terminal was sent
    // False stands for a terminal that gets no escape sequences: Backspace is then shown as "\b
    // \b", and the cursor keys change nothing.
    bool escapes = true;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.label;
}

// The presses typed into a new editor; the step of the last.
LineEditor::Step type(LineEditor& editor, const std::vector<std::string>& presses)
{
    // This is also the result when no press is a character, as for a list of escape sequences
    // alone.
    LineEditor::Step step = LineEditor::Step::Editing;
    for (const std::string& press : presses) {
        // Each press must hold at least one byte, as its first byte decides the way it goes. An
        // escape sequence goes in whole and leaves the step as the last character set it.
        if (press[0] == '\x1b') {
            editor.escapeSequence(press);
            continue;
        }
        // The length is not looked at, because each press is one character by agreement; a second
        // character in the same string would not be decoded. The editor gets both the code point
        // and the bytes as typed.
        std::size_t length = 0;
        step = editor.character(console::decodeUtf8(press.data(), press.size(), 0, length), press);
    }
    return step;
}

class LineEditing : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditing, ShowsEachEdit)
{
    const EditCase& c = GetParam();
    // The last argument says whether the line begins inside a paste; these cases all begin outside
    // one.
    LineEditor editor(c.promptColumns, c.columns, c.escapes, false);
    // No case in the table may end its line or the input; those presses have tests of their own
    // below.
    EXPECT_EQ(type(editor, c.presses), LineEditor::Step::Editing);
    EXPECT_EQ(editor.text(), c.text);
    // Taking the echo also empties it, so the whole of it is compared here at once, and the second
    // call must find nothing.
    EXPECT_EQ(editor.takeEcho(), c.echo);
    EXPECT_EQ(editor.takeEcho(), "") << "taken once";
}

// DEL and BS are both sent for the Backspace key, depending on the terminal, so the table tries
// each.
const std::string kDel = "\x7f";
const std::string kBs = "\b";
const std::string kCtrlU = "\x15";
const std::string kCtrlW = "\x17";
const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";

// In the echoes, "\r" goes to column 0, "\x1b[nC" n columns right, "\x1b[1A" one row up, and
// "\x1b[J" erases from the cursor on. Take the wrapped row case: after 8 prompt columns in a width
// of 10, a and b fill columns 8 and 9, and c and d start the next row. Removing c goes up to
// column 9 and writes b again, which leaves the cursor at the full row's end, waiting to wrap.
// Removing b therefore needs no move up, only "\r\x1b[9C\x1b[J".
INSTANTIATE_TEST_SUITE_P(
    Presses, LineEditing,
    testing::Values(
        EditCase{"typed text shows as typed", 7, 80, {"1", "2", " ", "\xd0\xb6"}, U"12 \u0436", "12 \xd0\xb6"},
        EditCase{"Backspace takes a whole UTF-8 character",
                 5,
                 80,
                 {"a", "\xd0\xb6", kDel},
                 U"a",
                 "a\xd0\xb6\r\x1b[6C\x1b[J"},
        EditCase{"BS is Backspace too", 0, 80, {"a", kBs}, U"", "a\r\x1b[J"},
        EditCase{"Backspace on an empty line does nothing", 3, 80, {kDel, kDel}, U"", ""},
        EditCase{"Backspace goes back across a wrapped row",
                 8,
                 10,
                 {"a", "b", "c", "d", kDel, kDel, kDel},
                 U"a",
                 "abcd\r\x1b[1C\x1b[J\x1b[1A\r\x1b[9C\x1b[Jb\r\x1b[9C\x1b[J"},
        EditCase{"a full row keeps the cursor on it until the next character",
                 0,
                 4,
                 {"a", "b", "c", "d", kDel, "d", "e", kDel, kDel},
                 U"abc",
                 "abcd\r\x1b[3C\x1b[Jde\x1b[1A\r\x1b[3C\x1b[Jd\r\x1b[3C\x1b[J"},
        EditCase{"a prompt that fills its row", 4, 4, {"a", kDel}, U"", "a\r\x1b[J"},
        EditCase{"Ctrl+U removes the line", 2, 80, {"1", "2", " ", "3", kCtrlU}, U"", "12 3\r\x1b[2C\x1b[J"},
        EditCase{"Ctrl+W removes the last word and the blanks after it",
                 0,
                 80,
                 {"1", "2", " ", "3", "4", " ", " ", kCtrlW},
                 U"12 ",
                 "12 34  \r\x1b[3C\x1b[J"},
        EditCase{"Ctrl+W on blanks only empties the line", 0, 80, {" ", " ", kCtrlW}, U"", "  \r\x1b[J"},
        EditCase{"Ctrl+D on a line that holds text does nothing", 0, 80, {"7", "\x04"}, U"7", "7"},
        EditCase{"controls show as ^X, Tab as a blank", 0, 80, {"\x07", "\t", "\x1b[A", "x"}, U"\x07\tx", "^G x"},
        EditCase{"steering characters show as '?', never raw",
                 0,
                 80,
                 {"\xe2\x80\xae", "\xc2\x85", "\xe2\x81\xa6", "\xef\xbf\xbd"},
                 U"\u202e\u0085\u2066\ufffd",
                 "????"},
        EditCase{"a control is two columns to take back", 0, 80, {"a", "\x07", kDel}, U"a", "a^G\r\x1b[1C\x1b[J"},
        EditCase{"a wide character that does not fit goes to the next row",
                 3,
                 4,
                 {"\xe4\xb8\xad", "a", kDel, kDel},
                 U"",
                 "\xe4\xb8\xad"
                 "a\r\x1b[2C\x1b[J\x1b[1A\r\x1b[3C\x1b[J"},
        EditCase{"a combining mark is taken back by writing its letter again",
                 0,
                 80,
                 {"e", "\xcc\x81", kDel},
                 U"e",
                 "e\xcc\x81\r\x1b[Je"},
        EditCase{"inside a paste, edit keys are text",
                 0,
                 80,
                 {kPasteBegins, "1", kDel, kCtrlU, "\x04", kPasteEnds, kDel},
                 U"1\x7f\x15",
                 "1^?^U^D\r\x1b[5C\x1b[J"},
        EditCase{"Left, then a character goes in before the cursor",
                 0,
                 80,
                 {"1", "2", "3", kLeft, kLeft, "x"},
                 U"1x23",
                 "123\r\x1b[2C\r\x1b[1C\x1b[Jx23\r\x1b[2C"},
        EditCase{"Home and End",
                 3,
                 80,
                 {"a", "b", "\x1b[H", "x", "\x1b[F", "y"},
                 U"xaby",
                 "ab\r\x1b[3C\x1b[Jxab\r\x1b[4C\r\x1b[6Cy"},
        EditCase{"Ctrl+A and Ctrl+E", 0, 80, {"a", "\x01", "b", "\x05", "c"}, U"bac", "a\r\x1b[Jba\r\x1b[1C\r\x1b[2Cc"},
        EditCase{"Delete and Ctrl+D remove the character at the cursor",
                 0,
                 80,
                 {"1", "2", "3", "\x1b[1~", "\x1b[3~", "\x04"},
                 U"3",
                 "123\r\x1b[J23\r\x1b[J3\r"},
        EditCase{"Ctrl+K removes from the cursor on",
                 0,
                 80,
                 {"a", "b", "c", "d", kLeft, kLeft, "\x0b"},
                 U"ab",
                 "abcd\r\x1b[3C\r\x1b[2C\x1b[J"},
        EditCase{"Ctrl+U removes what is before the cursor",
                 0,
                 80,
                 {"a", "b", "c", "d", kLeft, kCtrlU},
                 U"d",
                 "abcd\r\x1b[3C\r\x1b[Jd\r"},
        EditCase{"Ctrl+W removes the word before the cursor",
                 0,
                 80,
                 {"a", "b", " ", "c", "d", kLeft, kLeft, kCtrlW},
                 U"cd",
                 "ab cd\r\x1b[4C\r\x1b[3C\r\x1b[Jcd\r"},
        EditCase{"a character put in before a wrapped row moves the rest on",
                 8,
                 10,
                 {"a", "b", "c", kLeft, kLeft, kLeft, "x"},
                 U"xabc",
                 "abc\r\x1b[1A\r\x1b[9C\r\x1b[8C\x1b[Jxabc\x1b[1A\r\x1b[9C"},
        EditCase{"End of a full row writes its last character again, to wrap after it",
                 0,
                 4,
                 {"a", "b", "c", "d", kLeft, "\x1b[F", "e"},
                 U"abcde",
                 "abcd\r\x1b[3Cde"},
        EditCase{"Right moves over a letter with its mark",
                 0,
                 80,
                 {"e", "\xcc\x81", "x", "\x1bOH", kRight, "y"},
                 U"e\u0301yx",
                 "e\xcc\x81x\r\r\x1b[1C\x1b[Jyx\r\x1b[2C"},
        EditCase{"a key's sequence inside a paste is no key",
                 0,
                 80,
                 {kPasteBegins, "1", kLeft, "2", kPasteEnds},
                 U"12",
                 "12"},
        EditCase{"without cursor movement, the cursor keys do nothing",
                 0,
                 80,
                 {"a", "b", kLeft, "\x01", "c"},
                 U"abc",
                 "abc",
                 false},
        EditCase{"without cursor movement, back within the row", 0, 80, {"a", "b", kDel}, U"a", "ab\b \b", false}));

// Whichever byte Enter sends, the echo ends in "\n" and the text holds no line end.
TEST(LineEditingEnds, EnterEndsTheLineAsCrOrLf)
{
    for (const std::string enter : {"\r", "\n"}) {
        LineEditor editor(0, 80, true, false);
        EXPECT_EQ(type(editor, {"4", "2", enter}), LineEditor::Step::LineEnded);
        EXPECT_EQ(editor.text(), U"42");
        EXPECT_EQ(editor.takeEcho(), "42\n");
    }
}

TEST(LineEditingEnds, CtrlDOnAnEmptyLineEndsTheInput)
{
    // The 5 is typed and taken back first, so what counts is that the line is empty now, not that
    // nothing was ever typed. With text on the line the same key does not end the input.
    LineEditor editor(0, 80, true, false);
    EXPECT_EQ(type(editor, {"5", kDel, "\x04"}), LineEditor::Step::InputEnded);
    EXPECT_EQ(editor.text(), U"");
}

// An editor serves one line, while a paste can span several. The state has to be handed on: the
// caller reads pasting() from the editor that ended and gives it to the next one's constructor.
TEST(LineEditingEnds, APasteGoesOnPastTheLineItEnds)
{
    LineEditor first(0, 80, true, false);
    EXPECT_EQ(type(first, {kPasteBegins, "5", "\r"}), LineEditor::Step::LineEnded);
    // The rest of the test passes this state on, so it stops here if the paste was not kept.
    ASSERT_TRUE(first.pasting());
    LineEditor next(0, 80, true, first.pasting());
    EXPECT_EQ(type(next, {"\x04", kPasteEnds, kDel}), LineEditor::Step::Editing);
    EXPECT_EQ(next.text(), U"") << "Ctrl+D was pasted text, the Backspace after the paste a key";
    EXPECT_FALSE(next.pasting());
}

// Up and Down bring back the run's earlier lines, and the line being typed
// after them; a line joins the history when it ends, once after the same
// line, never empty.
TEST(LineEditingHistory, UpAndDownRecallTheRunsLines)
{
    // The editors share this history through a pointer, so it is declared before them and outlives
    // them all.
    console::LineHistory history;
    LineEditor first(0, 80, true, false, &history);
    EXPECT_EQ(type(first, {"1", "2", "\r"}), LineEditor::Step::LineEnded);
    LineEditor second(0, 80, true, false, &history);
    // The history holds only 12, so the first Up shows it and the second has nowhere further to
    // go. The echo below has just one redraw with 12 in it, which shows that the second Up sent
    // nothing.
    EXPECT_EQ(type(second, {"3", "\x1b[A", "\x1b[A"}), LineEditor::Step::Editing);
    EXPECT_EQ(second.text(), U"12");
    EXPECT_EQ(type(second, {"\x1b[B"}), LineEditor::Step::Editing);
    EXPECT_EQ(second.text(), U"3") << "Down past the last brings back the line being typed";
    EXPECT_EQ(second.takeEcho(), "3\r\x1b[J12\r\x1b[J3");
    // This puts 3 into the history after 12. Recalling 12 on the way added nothing.
    EXPECT_EQ(type(second, {"\r"}), LineEditor::Step::LineEnded);
    // Neither line may be added: 3 equals the last one kept, and the other is empty. The first
    // list names its type because the loop's element type cannot be deduced from {"\r"}.
    for (const std::vector<std::string>& presses : {std::vector<std::string>{"3", "\r"}, {"\r"}}) {
        LineEditor again(0, 80, true, false, &history);
        type(again, presses);
    }
    LineEditor last(0, 80, true, false, &history);
    // The presses go to 3, to 12, stay at 12, and come forward to 3. This editor never ends its
    // line, so the history is left as it was.
    type(last, {"\x10", "\x10", "\x10", "\x0e"});
    EXPECT_EQ(last.text(), U"3") << "Ctrl+P three times reaches 12, the first; Ctrl+N goes on to 3";
    // Just 12 and 3, although four lines were ended.
    ASSERT_EQ(history.lines.size(), 2U);
}

// A resize lays the line out anew: the rows up to the prompt's first row
// are those of the new width where the terminal wraps its rows anew, else
// never more than the rows as the line stood; the edits after it move in
// the new width.
TEST(LineEditingResize, TheLineIsLaidOutAnewInTheNewWidth)
{
    LineEditor narrowed(4, 10, true, false);
    type(narrowed, {"a", "b", "c", "d", "e", "f", "g", "h"});  // rows 0 and 1, the cursor at column 2
    // The echo of the typing is dropped so that the next one taken holds only what the edit after
    // the resize sends.
    static_cast<void>(narrowed.takeEcho());
    // The result is how many rows the cursor stands below the prompt's first row. Four prompt
    // columns and eight letters make 12, which in rows of 5 puts the cursor on row 2, column 2.
    EXPECT_EQ(narrowed.resize(4, 5, LineEditor::Rows::Rewrapped), 2U) << "12 columns in rows of 5";
    type(narrowed, {kDel});
    // The h stood at column 11, which is row 2, column 1 in the new width. In the old width it
    // would have been column 1 of row 1, so the row count above is what tells the widths apart.
    EXPECT_EQ(narrowed.takeEcho(), "\r\x1b[1C\x1b[J");
    EXPECT_EQ(narrowed.resize(4, 5, LineEditor::Rows::Unknown), 2U)
        << "the same width again: the rows stand as they were";

    // The calls on this editor build on each other: each resize starts from the layout that the
    // one before it left, so their order matters.
    LineEditor widened(4, 10, true, false);
    type(widened, {"a", "b", "c", "d", "e", "f", "g", "h"});
    // With Unknown the smaller count is expected. The cursor was on row 1 at width 10 and would be
    // on row 0 at 20, so the result is 0; going up too far could erase what stands above the
    // prompt.
    EXPECT_EQ(widened.resize(4, 20, LineEditor::Rows::Unknown), 0U)
        << "one row at 20, where the cursor's row 1 may be the prompt's";
    // The same rule the other way round: 12 columns would put the cursor on row 1 at width 10, but
    // the line was last laid out on one row, so 0 is the smaller.
    EXPECT_EQ(widened.resize(4, 10, LineEditor::Rows::Unknown), 0U) << "the rows as laid out at 20, none";
    EXPECT_EQ(widened.resize(4, 20, LineEditor::Rows::Rewrapped), 0U);
    // Rewrapped would give 1 here, as 12 columns need a second row at width 10. Kept means the
    // terminal left its rows alone, so the single row from width 20 still counts.
    EXPECT_EQ(widened.resize(4, 10, LineEditor::Rows::Kept), 0U) << "kept at 20: one row";
}

TEST(LineEditingPrompt, ColumnsOfTheLineBeforeTheCursor)
{
    EXPECT_EQ(console::columnsOfLine("Enter an unsigned integer: "), 27U);
    // Columns are counted by character, not by byte: eight Cyrillic letters of two bytes each and
    // five ASCII characters make 13 columns from 21 bytes.
    EXPECT_EQ(console::columnsOfLine("\xd0\x92\xd1\x8a\xd0\xb2\xd0\xb5\xd0\xb4\xd0\xb5\xd1\x82\xd0\xb5 n = "), 13U);
    // A carriage return starts the count again at column 0. The result is where the cursor stands,
    // not how far the row is filled.
    EXPECT_EQ(console::columnsOfLine("12345\rab"), 2U);
    EXPECT_EQ(console::columnsOfLine("ab\b"), 1U);
    // The tab goes from column 1 to the next multiple of 8, and b then takes column 8, which
    // leaves the cursor at 9.
    EXPECT_EQ(console::columnsOfLine("a\tb"), 9U);
    // The bell takes no column, so both columns belong to the wide character.
    EXPECT_EQ(console::columnsOfLine("\a\xe4\xb8\xad"), 2U);
}

// The columns a terminal gives a character after a letter: a case from
// each block of two columns (East Asian wide, full-width, emoji) and each
// block of combining marks (none), with neighbours of one.
TEST(LineEditingPrompt, ColumnsOfEachWideAndCombiningBlock)
{
    struct Width {
        const char* label;
        const char* utf8;
        // The width of the character alone, without the letter that the loop puts before it.
        std::size_t columns;
    };
    // The rows of width 1 guard the edges of the ranges: U+2E7F comes right before the first
    // radical, U+2E80, and U+FF61 right after the full-width forms that end at U+FF60. A range
    // that is one too long fails there.
    const Width widths[] = {
        {"Hangul jamo", "\xe1\x84\x80", 2},
        {"CJK radical", "\xe2\xba\x80", 2},
        {"hiragana", "\xe3\x81\x82", 2},
        {"CJK extension A", "\xe3\x90\x80", 2},
        {"CJK", "\xe4\xb8\xad", 2},
        {"Yi", "\xea\x80\x80", 2},
        {"Hangul syllable", "\xea\xb0\x80", 2},
        {"CJK compatibility", "\xef\xa4\x80", 2},
        {"CJK compatibility form", "\xef\xb8\xb0", 2},
        {"full-width A", "\xef\xbc\xa1", 2},
        {"full-width cent", "\xef\xbf\xa0", 2},
        {"emoji face", "\xf0\x9f\x98\x80", 2},
        {"emoji thinking", "\xf0\x9f\xa4\x94", 2},
        {"CJK extension B", "\xf0\xa0\x80\x80", 2},
        {"combining acute", "\xcc\x81", 0},
        {"combining Cyrillic titlo", "\xd2\x83", 0},
        {"Hebrew point", "\xd6\xb0", 0},
        {"Arabic sign", "\xd8\x90", 0},
        {"Arabic fatha", "\xd9\x8e", 0},
        {"combining extended", "\xe1\xaa\xb0", 0},
        {"combining supplement", "\xe1\xb7\x80", 0},
        {"combining arrow", "\xe2\x83\x97", 0},
        {"combining half mark", "\xef\xb8\xa0", 0},
        {"Cyrillic", "\xd0\xb6", 1},
        {"before the radicals", "\xe2\xb9\xbf", 1},
        {"half-width", "\xef\xbd\xa1", 1},
    };
    for (const Width& w : widths) {
        // The letter gives a combining mark something to stand on. A wide character is thus
        // expected to give 3 columns in all, and a mark 1.
        EXPECT_EQ(console::columnsOfLine(std::string("a") + w.utf8), 1 + w.columns) << w.label;
    }
}

}  // namespace
