// The shared 32-bit printer: one line with the value in decimal and its
// bits in four groups of eight.
#pragma once

namespace bitlab {

// Writes setw(10) value, " = ", the 32 bits (most significant first, a
// blank after every eighth) and endl: always 49 characters and a line end.
void displayBits(unsigned value);

}  // namespace bitlab
