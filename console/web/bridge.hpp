// What the web backend asks of the page, through the imports of
// library.js. The page owns the terminal (xterm.js): the backend hands it
// escape sequences, waits on it for key presses and gives it the tables
// by which it shows output bytes and encodes typed text. In node, where
// the tables run, there is no page: no keyboard, and standard streams are
// the process's own.
#pragma once

extern "C" {

// Writes UTF-8 text (escape sequences among it) straight to the terminal.
void bitlab_web_terminal_write(const char* bytes, int size);

// Waits, without blocking the page, for one key press; puts its bytes as
// the terminal sends them (UTF-8, or an escape sequence) into `buffer` and
// returns their count, 0 when there is no keyboard.
int bitlab_web_read_key(char* buffer, int size);

// The character the page shows for each output byte 0..255.
void bitlab_web_set_output_glyphs(const unsigned* glyphs);

// The character of each Windows-1251 byte 0..255 (0 for none), by which
// the page turns typed text into the bytes a program reads.
void bitlab_web_set_input_characters(const unsigned* characters);

// Sets the page's title (UTF-8); nullptr gives the page its own back.
void bitlab_web_set_title(const char* title);

}
