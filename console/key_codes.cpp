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
        return count == 1 ? kEscape : kExtendedKey;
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
