// The console foundation's 32-bit printer, the layer's second chief header
// beside console_host.hpp: one line with the value in decimal and its bits
// in four groups of eight. A library of its own (bitlab_bit_pattern): the
// backends of the host know nothing of it.
#pragma once

namespace console {

// Writes setw(10) value, " = ", the 32 bits (most significant first, a
// blank after every eighth) and endl: always 49 characters and a line end.
void displayBits(unsigned value);

}  // namespace console
