// What reflect and reflectkey share: the Gray code, the 16-bit pattern
// printer, and the opening of both (the number asked for and shown).
#pragma once

// b XOR (b shifted right by one, arithmetically): never negative.
int gray(int b);

// Bits 15 to 0 of b as digits through the stream's integer output, a blank
// after bit 8 and after bit 0: always 18 characters, no line end.
void binout(int b);

// The opening: asks for the number, reads it into b and shows its binary
// and Gray code, then the two lines before the table. False, after a line
// saying why, when no table can follow: not a whole number, or 2147483647,
// which the row counter could never pass.
bool askNumber(int& b);
