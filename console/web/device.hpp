// What the web backend's files share: the page, reached through the
// imports of imports.js beside it, and the record of what the program changed on
// its terminal, so that the end gives it back. The backend's files and
// what each owns are listed in ../host_backend.hpp. The page owns the
// terminal (xterm.js). In node, where the tables run,
// there is no page: no keyboard, and the standard streams are the
// process's own.
#pragma once

#include <string_view>

// --- the page's imports ----------------------------------------------------------
extern "C" {

// Writes UTF-8 text (escape sequences among it) straight to the terminal.
void bitlab_web_terminal_write(const char* bytes, int size);

// Waits, without blocking the page, for one key press; puts its bytes as
// the terminal sends them (UTF-8, or an escape sequence) into `buffer` and
// returns their count, 0 when there is no keyboard.
int bitlab_web_read_key(char* buffer, int size);

// Waits, without blocking the page, for `milliseconds`. A run that the page
// has stopped never comes back from it.
void bitlab_web_sleep(unsigned milliseconds);

// The character the page shows for each output byte 0..255.
void bitlab_web_set_output_glyphs(const unsigned* glyphs);

// The character of each Windows-1251 byte 0..255 (0 for none), by which
// the page turns typed text into the bytes a program reads.
void bitlab_web_set_input_characters(const unsigned* characters);

// Sets the page's title (UTF-8); nullptr gives the page its own back.
void bitlab_web_set_title(const char* title);

// The program's name (UTF-8, NUL-terminated, cut to `size` bytes).
void bitlab_web_program_name(char* buffer, int size);

// Whether the page that runs the program is in Bulgarian: 1 or 0.
int bitlab_web_page_is_bulgarian();

// The calendar's time in seconds since 1970, as the page's clock of the
// run gives it (node's own clock with no page).
double bitlab_web_seconds();
}

namespace console::web {

// --- the terminal -------------------------------------------------------------
void writeToTerminal(std::string_view bytes);

// --- the program's changes --------------------------------------------------------
enum class PageChange { Colors, Attributes, Title };
void notePageChange(PageChange what);
// Undoes every change noted: the text attributes, the default colours,
// then the title.
void giveBackPage();

// --- the steps of start-up that other files own (restore.cpp runs them) ----------
// text.cpp: the page shows output in code page 866 and reads typed text as
// Windows-1251.
void startText();

}  // namespace console::web
