#include "key_codes.hpp"

#include "code_page.hpp"

namespace console::keys {
namespace {

bool escapeSequenceComplete(const unsigned char* bytes, std::size_t count)
{
    if (count < 2) {
        return false;  // a lone ESC, or the start of a sequence
    }
    const unsigned char introducer = bytes[1];
    if (introducer != '[' && introducer != 'O') {
        return true;  // ESC and one character: Alt+key
    }
    for (std::size_t at = 2; at < count; ++at) {
        const unsigned char c = bytes[at];
        // "ESC [ [ A" (the Linux console's F1) has a second '[' before its final byte.
        const bool secondBracket = introducer == '[' && c == '[' && at == 2;
        if (c >= 0x40 && c <= 0x7E && !secondBracket) {
            return true;
        }
    }
    return false;
}

// What the Windows console's _getch gives first for a key the terminal
// sends as an escape sequence: 0 for F1 to F10 and for Alt with a key,
// 224 for the rest (the arrows, Home, End, Insert, Delete, Page Up, Page
// Down, F11 and F12).
int firstCodeOfSequence(const unsigned char* bytes, std::size_t count)
{
    if (count < 2) {
        return kExtendedKey;  // cut short
    }
    const unsigned char introducer = bytes[1];
    if (introducer != '[' && introducer != 'O') {
        return kFunctionKey;  // Alt+key
    }
    const unsigned char final = bytes[count - 1];
    if (introducer == '[' && count >= 3 && bytes[2] == '[') {
        return kFunctionKey;  // the Linux console's F1 to F5: ESC [ [ A to E
    }
    if (final >= 'P' && final <= 'S') {
        return kFunctionKey;  // F1 to F4: ESC O P, or with a modifier ESC [ 1 ; 2 P
    }
    if (final == '~') {
        // ESC [ NUMBER ~, a modifier after a ';': F1 to F10 are 11 to 21
        // without 16, F11 and F12 are 23 and 24.
        int number = 0;
        for (std::size_t at = 2; at < count && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
            number = number * 10 + (bytes[at] - '0');
        }
        if (number >= 11 && number <= 21 && number != 16) {
            return kFunctionKey;
        }
    }
    return kExtendedKey;
}

}  // namespace

bool pressComplete(const unsigned char* bytes, std::size_t count)
{
    if (count == 0) {
        return false;
    }
    if (bytes[0] == kEscape) {
        return escapeSequenceComplete(bytes, count);
    }
    return count >= utf8SequenceLength(bytes[0]);
}

int consoleCode(const unsigned char* bytes, std::size_t count)
{
    const unsigned char first = bytes[0];
    if (first == kEscape) {
        return count == 1 ? kEscape : firstCodeOfSequence(bytes, count);
    }
    if (first == '\r' || first == '\n') {
        return kEnter;
    }
    if (first == 127) {
        return kBackspace;
    }
    if (first >= 0x80) {
        std::size_t used = 0;
        const int byte = cp1251FromUnicode(decodeUtf8(bytes, count, 0, used));
        return byte < 0 ? kUnrepresentable : byte;
    }
    return first;
}

}  // namespace console::keys
