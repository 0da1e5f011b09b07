#include "menu.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <string_view>

#include "bitlab_catalog.hpp"
#include "code_page.hpp"
#include "console_host.hpp"
#include "conventions.hpp"
#include "messages.hpp"
#include "places.hpp"
#include "system.hpp"

namespace bitlab {

namespace {

// The programs numbered, in as many columns as fit a line of the terminal
// (four at 80 columns, two at 40, one below 36), down each column first.
std::string programGrid(std::size_t columns)
{
    constexpr std::size_t kGap = 2;
    std::size_t longest = 0;
    for (const CatalogEntry& program : kCatalog) {
        longest = std::max(longest, program.name.size());
    }
    const std::size_t numberWidth = std::to_string(kProgramCount).size() + 1;  // "  1" to " 20"
    const std::size_t cell = numberWidth + 1 + longest + kGap;
    // The last column is left free: a line that fills the terminal wraps.
    const std::size_t perRow = std::max<std::size_t>(1, (columns - 1 + kGap) / cell);
    const std::size_t rows = (kProgramCount + perRow - 1) / perRow;
    std::string grid;
    for (std::size_t row = 0; row < rows; ++row) {
        std::string line;
        for (std::size_t at = row; at < kProgramCount; at += rows) {
            const std::string number = std::to_string(at + 1);
            std::string item =
                std::string(numberWidth - number.size(), ' ') + number + " " + std::string(kCatalog[at].name);
            line += item + (at + rows < kProgramCount ? std::string(cell - item.size(), ' ') : std::string());
        }
        grid += line + "\n";
    }
    return grid;
}

// The list and how to choose, in the terminal's width; on a terminal too
// low for all of it (one column of them all), the heading and the programs
// alone, with the question that follows them. UTF-8.
std::string menuList()
{
    const sys::TerminalSize size = sys::terminalSize();
    const std::size_t width = std::max<std::size_t>(size.columns, 2) - 1;
    const bool bulgarian = console::messagesLanguage() == console::Language::bulgarian;
    const std::string heading = wrapped(
        console::filledIn(console::translated("bitlab: the %s programs (bitlab --help says what each one shows)"),
                          {bulgarian ? std::to_string(kProgramCount) : std::string(kProgramCountWord)}),
        width);
    std::string grid = programGrid(size.columns);
    const std::string how = wrapped(console::translated("Type a program's number or name and Enter to start it; ? "
                                                        "shows this list again; q, an empty line or Ctrl+D leaves."),
                                    width);
    // Below the list come an empty line, the line that says how the last
    // program ended and the question.
    const auto fits = [&size](const std::string& list) {
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')) + 3 <= size.rows;
    };
    std::string whole = heading + "\n" + grid + "\n" + how;
    if (fits(whole)) {
        return whole;
    }
    std::string brief = heading + grid;
    return fits(brief) ? brief : grid;
}

// The question, UTF-8, ending in a blank.
std::string_view question()
{
    return console::translated("Program number or name (? lists them, q leaves): ");
}

// The program a menu answer names, by its number or its name; nullptr for
// none.
const CatalogEntry* chosen(const std::string& answer)
{
    if (!answer.empty() && answer.size() <= 2 && answer.find_first_not_of("0123456789") == std::string::npos) {
        const auto number = static_cast<std::size_t>(std::stoi(answer));
        return number >= 1 && number <= kProgramCount ? &kCatalog[number - 1] : nullptr;
    }
    std::string name = answer;  // a name in any case: SHOWWORD, Showword
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return findProgram(name);
}

// A typed text (Windows-1251, as the console's line reads give it) as the
// menu may show it back, in UTF-8: each control character a '?'.
std::string shown(const std::string& typed)
{
    std::string text;
    for (const char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        const char32_t character = byte < 32 || byte == 127 ? U'?'
                                   : byte < 0x80            ? byte
                                                            : console::kCp1251High[byte - 0x80];
        console::appendUtf8(text, character == 0 ? U'?' : character);
    }
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// What the end of a program of the menu was, for the menu to say; "" for
// its usual end, which is no news: groupfmt's and trickmenu's 1, any of
// spin32's.
std::string endOf(const CatalogEntry& program, const sys::ProgramEnd& end)
{
    const std::string name(program.name);
    switch (end.kind) {
    case sys::ProgramEnd::Kind::notStarted:
        return console::filledIn(console::translated("cannot start %s: %s"), {name, end.detail});
    case sys::ProgramEnd::Kind::ctrlC:
        return console::filledIn(console::translated("%s was stopped by Ctrl+C."), {name});
    case sys::ProgramEnd::Kind::signal:
        return console::filledIn(console::translated("%s was stopped by a signal (%s)."), {name, end.detail});
    case sys::ProgramEnd::Kind::exited:
        break;
    }
    const bool usual = program.usualStatus < 0 || end.status == program.usualStatus;
    return usual ? std::string()
                 : console::filledIn(console::translated("%s ended with exit status %s."),
                                     {name, std::to_string(end.status)});
}

// Starts the program chosen, if it is there, and waits for its end: what
// the menu says of it.
std::string started(const CatalogEntry& program)
{
    const std::string path = locate(program.name);
    if (path.empty()) {
        return console::filledIn(console::translated("%s is not installed beside bitlab."), {program.name});
    }
    std::cout.flush();
    // The terminal as the user left it for the program; what was typed
    // after the name (the rest of a paste) was the menu's, not an answer
    // for the program.
    console::lendTerminal();
    return endOf(program, sys::runAndWait(path));
}

// What the menu says of the last choice (if anything) and the question,
// broken between words to the terminal's width: the answer is typed after
// the question's last line. UTF-8.
std::string asking(const std::string& said)
{
    const std::size_t width = std::max<std::size_t>(sys::terminalSize().columns, 2) - 1;
    std::string lines = wrapped(question().substr(0, question().size() - 1), width);
    lines.back() = ' ';
    return (said.empty() ? "" : wrapped(said.substr(0, said.size() - 1), width)) + lines;
}

}  // namespace

// The list, a choice, the program, and after it the question again (the
// list on request). What became of the last choice is said right above
// the question.
int runMenu()
{
    const std::string ownQuestion = console::forConsole(question());
    sys::startMenu(ownQuestion);
    std::cout << console::forConsole(menuList()) << "\n";
    std::string said;
    for (;;) {
        std::cout << console::forConsole(asking(said)) << std::flush;
        std::string line;
        const bool answered = static_cast<bool>(std::getline(std::cin, line));
        if (!answered) {
            std::cout << std::endl;
            return 0;
        }
        const std::string answer = trimmed(line);
        if (answer.empty() || answer == "q" || answer == "Q") {
            return 0;
        }
        if (answer == "?") {
            std::cout << "\n" << console::forConsole(menuList()) << "\n";
            said.clear();
            continue;
        }
        const CatalogEntry* program = chosen(answer);
        if (program == nullptr) {
            said =
                console::filledIn(console::translated("There is no program %s: type its number (1 to %s) or its name."),
                                  {shown(answer), std::to_string(kProgramCount)}) +
                "\n";
            continue;
        }
        const std::string end = started(*program);
        said = end.empty() ? "" : end + "\n";
        std::cout << "\n";
    }
}

}  // namespace bitlab
