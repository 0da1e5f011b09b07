// The project's own words (every --help, the messages after a refused
// option or a failed read, the bitlab menu) in the language the user asks
// for, as GNU's tools pick it: Bulgarian where the locale of messages is
// Bulgarian, English otherwise. The texts the programs were written with
// are not among them: those stay as they are in every language.
//
// The words are written in English in the sources, each in a call of
// translated() or message(), which xgettext finds (tools/update-po); their
// Bulgarian is in po/bg.po, built into every program.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace console {

enum class Language { english, bulgarian };

// The language of the messages, decided once. On a POSIX system and on
// Windows, as gettext decides it: the locale of messages is the first set
// of LC_ALL, LC_MESSAGES and LANG (on Windows, with none set, the user's
// language of the system); in the C or POSIX locale English; otherwise
// the first of LANGUAGE's list (bg:en) that is Bulgarian or English, and
// without one the locale's language. On the page, the page's language.
Language messagesLanguage();

// `english` in the messages' language, as UTF-8: its Bulgarian from the
// catalog, or `english` itself where it has none.
std::string_view translated(std::string_view english);

// `text` with its %s filled in by `values` in order, or %1$s by the first
// and so on (a translation may take them in another order); %% is '%'.
std::string filledIn(std::string_view text, std::initializer_list<std::string_view> values);

// UTF-8 text as the bytes of the console's active code page (866 until
// the program switches to 1251), which the console shows as that text:
// for words written amid the program's output. A character the code page
// lacks becomes '?'.
std::string forConsole(std::string_view utf8);

// translated, filled in and for the console at once: a message that a
// program writes amid its output.
std::string message(std::string_view english, std::initializer_list<std::string_view> values = {});

// Writes UTF-8 text straight to standard output (`stream` 1) or standard
// error (2), past the console's code page, in the character set the user
// reads there: the locale's on a POSIX system, the console's on Windows,
// UTF-8 on the page. For --help and for lines on standard error (the
// front's own among them, when output fails: no flush here). False when it
// cannot be written.
bool writeForUser(int stream, std::string_view utf8);

}  // namespace console
