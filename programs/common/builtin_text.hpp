// The built-in text that wordpack and padcipher work on: 192 printable
// ASCII characters beginning with two blanks. It initialises each
// program's 200-byte array `str`, whose last 8 bytes are then NUL.
#pragma once

#define BUILTIN_TEXT                                                                     \
    "  Every character of this text is one byte of eight bits. Four of them fit in a "   \
    "32-bit word, the first one in the top byte; shifts and masks put them in and take " \
    "them out again, bit after bit."

static_assert(sizeof(BUILTIN_TEXT) == 192 + 1, "the built-in text has 192 characters");
