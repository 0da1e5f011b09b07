// The character set a POSIX terminal works in, as its locale names it, and
// the conversions between it and the console's text: what the console
// shows goes to the terminal in the terminal's own encoding, and what is
// typed there comes back as characters.
//   UTF-8                  as it is
//   the C / POSIX locale   taken for UTF-8, as current language runtimes
//                          take it: a real ASCII-only terminal is rare, and
//                          there UTF-8 degrades to visible bytes, not to none
//   any other codeset      through glibc's iconv (KOI8-R, ISO-8859-5, CP1251,
//                          CP866, ...); a character the codeset lacks
//                          becomes '?', one column as the character would
//                          have been, never a dropped or a stray byte
// Used by the POSIX backend (posix/device.cpp), which opens it once at
// start-up.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

namespace console {

struct TerminalEncoding {
    std::string codeset;  // as the locale names it, "UTF-8" for the C locale
    bool utf8 = true;
    // To and from the codeset, from and to UTF-8, when it is not UTF-8;
    // (iconv_t)-1 where iconv does not know it: then only ASCII passes.
    iconv_t toTerminal = reinterpret_cast<iconv_t>(-1);
    iconv_t fromTerminal = reinterpret_cast<iconv_t>(-1);
};

// The codeset of the locale the environment names for LC_CTYPE (LC_ALL,
// LC_CTYPE, LANG), read with setlocale and nl_langinfo; the program's own
// locale is left as it was (the C locale).
std::string localeCodeset();

// The encoding of `codeset`, its converters open. The C locale's codeset
// (ANSI_X3.4-1968) opens as UTF-8.
TerminalEncoding openTerminalEncoding(const std::string& codeset);

// Appends the terminal's bytes for one character; '?' where the codeset
// lacks it.
void appendForTerminal(const TerminalEncoding& encoding, std::string& out, char32_t character);

// Typed bytes as UTF-8: converts the whole characters at the front of
// `bytes`, appends them to `utf8` and returns the count of bytes they took.
// An incomplete character at the end is left for more bytes (0 when
// nothing whole is there); a byte that begins no character becomes U+FFFD.
std::size_t typedAsUtf8(const TerminalEncoding& encoding, const char* bytes, std::size_t size, std::string& utf8);

}  // namespace console
