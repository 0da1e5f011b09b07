/*
 * Finds the codeset of the environment's locale and converts characters between it and UTF-8. The
 * name from localeCodeset can go to openTerminalEncoding, whose result both converting functions
 * take: appendForTerminal for output, one character a call, and typedAsUtf8 for input, a run of
 * bytes a call. Both pass ASCII through unchanged and use iconv just for codesets other than
 * UTF-8. The iconv descriptors keep state between calls, so they are reset after a character that
 * cannot be converted.
 */
#include "terminal_encoding.hpp"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "glyphs.hpp"

namespace console {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const char kReplacementUtf8[] = "\xef\xbf\xbd";  // U+FFFD

// A codeset's name with case, '-' and '_' set aside: "utf8", "koi8r".
std::string folded(const std::string& name)
{
    // Serves comparison alone: iconv_open gets the name unfolded. The dot stays, so
    // "ANSI_X3.4-1968" becomes "ansix3.41968".
    std::string out;
    for (const char c : name) {
        if (c != '-' && c != '_') {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    return out;
}

// The codeset part of a locale's name ("ru_RU.KOI8-R@x": "KOI8-R"), for a
// locale this machine lacks; "" when the name has none.
std::string codesetOfName(const char* name)
{
    const std::string text = name;
    const auto dot = text.find('.');
    if (dot == std::string::npos) {
        return "";
    }
    const auto modifier = text.find('@', dot);
    // In "ru_RU.KOI8-R@x" the dot is at 5 and the '@' at 12, so 12 - 5 - 1 = 6 characters are
    // taken.
    return text.substr(dot + 1, modifier == std::string::npos ? std::string::npos : modifier - dot - 1);
}

// The locale name the environment gives LC_CTYPE, as setlocale reads it.
const char* namedLocale()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, so LC_ALL="" lets LC_CTYPE decide.
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

}  // namespace

std::string localeCodeset()
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because the next setlocale may overwrite the string that the pointer refers to.
    const std::string saved = current != nullptr ? current : "C";
    std::string codeset;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        codeset = ::nl_langinfo(CODESET);
    } else {
        codeset = codesetOfName(namedLocale());  // a locale the machine does not have
    }
    // The locale in force a moment ago.
    static_cast<void>(std::setlocale(LC_CTYPE, saved.c_str()));
    // A missing locale named without a codeset, such as "ru_RU", ends here, and
    // openTerminalEncoding then takes it for UTF-8.
    return codeset.empty() ? "ANSI_X3.4-1968" : codeset;
}

TerminalEncoding openTerminalEncoding(const std::string& codeset)
{
    TerminalEncoding encoding;
    const std::string name = folded(codeset);
    if (name == "utf8" || name == "ansix3.41968" || name == "ascii" || name == "usascii" || name == "posix") {
        encoding.codeset = "UTF-8";
        return encoding;
    }
    encoding.codeset = codeset;
    encoding.utf8 = false;
    // iconv_open takes the target first. Its failure value equals kNoConverter, so it is stored
    // unchecked and tested at each conversion.
    encoding.toTerminal = ::iconv_open(codeset.c_str(), "UTF-8");
    encoding.fromTerminal = ::iconv_open("UTF-8", codeset.c_str());
    return encoding;
}

void appendForTerminal(const TerminalEncoding& encoding, std::string& out, char32_t character)
{
    if (encoding.utf8) {
        appendUtf8(out, character);
        return;
    }
    if (character < 0x80) {
        out += static_cast<char>(character);
        return;
    }
    if (encoding.toTerminal == kNoConverter) {
        out += '?';
        return;
    }
    std::string utf8;
    appendUtf8(utf8, character);
    char converted[16];
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* at = converted;
    std::size_t outLeft = sizeof converted;
    // The second call, without input, writes whatever bytes return a stateful codeset to its
    // initial state, so each character's output stands alone. If either call fails, the partial
    // bytes are dropped for '?'.
    const bool whole = ::iconv(encoding.toTerminal, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1) &&
                       ::iconv(encoding.toTerminal, nullptr, nullptr, &at, &outLeft) != static_cast<std::size_t>(-1);
    if (!whole) {
        ::iconv(encoding.toTerminal, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        out += '?';
        return;
    }
    out.append(converted, static_cast<std::size_t>(at - converted));
}

std::size_t typedAsUtf8(const TerminalEncoding& encoding, const char* bytes, std::size_t size, std::string& utf8)
{
    std::size_t used = 0;
    while (used < size) {
        const auto lead = static_cast<unsigned char>(bytes[used]);
        if (lead < 0x80) {
            utf8 += static_cast<char>(lead);
            ++used;
        } else if (encoding.utf8) {
            const std::size_t length = utf8SequenceLength(lead);
            if (used + length > size) {
                break;  // the rest of the character comes with more bytes
            }
            utf8.append(bytes + used, length);
            used += length;
        } else if (encoding.fromTerminal == kNoConverter) {
            utf8 += kReplacementUtf8;
            ++used;
        } else {
            char converted[64];
            char* in = const_cast<char*>(bytes + used);
            std::size_t inLeft = size - used;
            char* at = converted;
            std::size_t outLeft = sizeof converted;
            const std::size_t result = ::iconv(encoding.fromTerminal, &in, &inLeft, &at, &outLeft);
            // Saved at once, since the append below may change errno.
            const int error = errno;
            utf8.append(converted, static_cast<std::size_t>(at - converted));
            // Counts what iconv consumed even when it stopped early. Of 40 Cyrillic letters in
            // KOI8-R, 32 fill the 64 bytes, inLeft is 8 and used becomes 32; the loop then
            // converts the rest.
            used = size - inLeft;
            if (result == static_cast<std::size_t>(-1) && error == EINVAL) {
                break;  // an incomplete character at the end
            }
            if (result == static_cast<std::size_t>(-1) && error == EILSEQ) {
                utf8 += kReplacementUtf8;
                // iconv stops at the offending byte without consuming it; stepping over it keeps
                // the loop from meeting it forever.
                ++used;
                ::iconv(encoding.fromTerminal, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }
    return used;
}

}  // namespace console
