// The project's own words in the user's language (include/messages.hpp).
// The Bulgarian comes from po/bg.po, made into bitlab_messages_bg.inc when
// the build is configured (cmake/messages.cmake).
#include "messages.hpp"

#include <cstdlib>

#include "code_page.hpp"
#include "console_host.hpp"
#include "glyphs.hpp"
#include "host_backend.hpp"

namespace console {
namespace {

// One row of the lookup table: translated() compares the whole English text, placeholders
// included, so a changed English message no longer finds its row.
struct Translation {
    std::string_view english;
    std::string_view bulgarian;
};

constexpr Translation kBulgarian[] = {
#include "bitlab_messages_bg.inc"
};

std::string_view variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string_view{} : std::string_view(value);
}

// Whether a locale's or LANGUAGE's name is of the language `code` ("bg":
// bg, bg_BG, bg_BG.UTF-8, bg@...).
bool ofLanguage(std::string_view name, std::string_view code)
{
    // A name shorter than two characters fails the comparison first, so name[2] is read only when
    // a third character exists; "bgx" is refused.
    return name.substr(0, 2) == code && (name.size() == 2 || name[2] == '_' || name[2] == '.' || name[2] == '@');
}

// The first of LC_ALL, LC_MESSAGES and LANG that is set, as setlocale
// takes them for LC_MESSAGES; `otherwise` where none is.
std::string_view messagesLocale(std::string_view otherwise)
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string_view value = variable(name);
        // A variable set to nothing counts as unset, so an empty LC_ALL lets LC_MESSAGES decide.
        if (!value.empty()) {
            return value;
        }
    }
    return otherwise;
}

Language languageOf(std::string_view name)
{
    return ofLanguage(name, "bg") ? Language::bulgarian : Language::english;
}

Language decideLanguage()
{
    const backend::SystemLanguage system = backend::systemLanguage();
    if (system.decides) {
        return languageOf(system.language);
    }
    // This may be a view into the local system, which must therefore live until the language is
    // returned.
    const std::string_view otherwise =
        system.language.empty() ? std::string_view("C") : std::string_view(system.language);
    const std::string_view locale = messagesLocale(otherwise);
    if (locale == "C" || locale == "POSIX") {
        return Language::english;  // LANGUAGE is not read in the C locale
    }
    std::string_view list = variable("LANGUAGE");
    // The first entry that is Bulgarian or English wins and others are passed over: "de:bg:en"
    // gives Bulgarian. With no such entry the locale decides.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (ofLanguage(entry, "bg") || ofLanguage(entry, "en")) {
            return languageOf(entry);
        }
        // The check for npos ends the loop: npos + 1 wraps to 0, and substr(0) would give the same
        // list again for ever.
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    return languageOf(locale);
}

// The active code page's byte for a character; '?' where it has none.
char codePageByte(char32_t character, unsigned codePage)
{
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    // The counter is wider than a byte, since an unsigned char would wrap from 0xFF to 0 and never
    // end the loop.
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        if (unicodeFromCodePage(static_cast<unsigned char>(byte), codePage) == character) {
            return static_cast<char>(byte);
        }
    }
    return '?';
}

}  // namespace

Language messagesLanguage()
{
    // Decided at the first call and kept, so later changes to the environment have no effect.
    static const Language language = decideLanguage();
    return language;
}

std::string_view translated(std::string_view english)
{
    if (messagesLanguage() == Language::bulgarian) {
        for (const Translation& translation : kBulgarian) {
            if (translation.english == english) {
                return translation.bulgarian;
            }
        }
    }
    return english;
}

// A numbered placeholder does not advance the count for plain ones: "%2$s of %s" with "a" and "b"
// gives "b of a". Inserted values are not scanned for placeholders.
std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    std::size_t next = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%' || at + 1 == text.size()) {
            filled += text[at];
            continue;
        }
        std::size_t index = next;
        std::size_t end = at + 1;
        if (text[end] >= '1' && text[end] <= '9' && text.substr(end + 1, 2) == "$s") {
            index = static_cast<std::size_t>(text[end] - '1');
            end += 3;
        } else if (text[end] == 's') {
            ++next;
            end += 1;
        } else if (text[end] == '%') {
            filled += '%';
            at = end;
            continue;
        } else {
            // Only the percent sign is copied here; the next turn handles the character after it,
            // so "%d" stays "%d".
            filled += '%';
            continue;
        }
        // A placeholder without a value leaves nothing in the text.
        if (index < values.size()) {
            filled += values.begin()[index];
        }
        // One short of the placeholder's end, because the loop's own step adds one.
        at = end - 1;
    }
    return filled;
}

std::string forConsole(std::string_view utf8)
{
    const unsigned codePage = GetConsoleOutputCP();
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        bytes += codePageByte(decodeUtf8(utf8.data(), utf8.size(), at, length), codePage);
        at += length;
    }
    return bytes;
}

std::string message(std::string_view english, std::initializer_list<std::string_view> values)
{
    // Translation comes first, while the placeholders still match the table's key; conversion
    // comes last, so the filled-in values are converted too and must be UTF-8.
    return forConsole(filledIn(translated(english), values));
}

bool writeForUser(int stream, std::string_view utf8)
{
    return backend::writeForUser(stream, utf8);
}

}  // namespace console
