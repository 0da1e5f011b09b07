// The Gray code and the 16-bit pattern printer shared by reflect and
// reflectkey.
#pragma once

// b XOR (b shifted right by one, arithmetically): never negative.
int gray(int b);

// Bits 15 to 0 of b as digits through the stream's integer output, a blank
// after bit 8 and after bit 0: always 18 characters, no line end.
void binout(int b);
