// spin8 and spin32.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "support/program_case.hpp"

namespace {

using bitlab::test::ProgramCase;

using bitlab::test::kKey;
// Shared by spin8 and spin32, for a bad number, a bad direction and a missing answer alike. The
// prompts before it tell which read failed.
const std::string kInvalid = "\n Invalid input: the program ends.\n";

// --- spin8 -----------------------------------------------------------------------

const std::string kSpin8Prompt = "\n Please enter a integer number n from 0 to 255: ";
const std::string kSpin8Direction = "\n For left rotation enter 0, for right enter 1: ";
const std::string kSpin8Question = "\n Do you wish to continue? Enter Y/N: ";

// No newline follows the bits; the next prompt or message begins with its own.
std::string entered8(const std::string& bits)
{
    return kSpin8Prompt + "\n Binary code of entering number:" + bits;
}

// One pass of the loop: 'L' or 'R' and the bits printed after it.
std::string turn8(char direction, const std::string& bits)
{
    // Any direction other than 'L' counts as right. The two labels differ in their leading blanks,
    // four for left and three for right. The question is part of the pass, so a case that ends
    // there needs just the key wait after it.
    return kSpin8Direction +
           (direction == 'L' ? "    Binary code after left rotation:" : "   Binary code after right rotation:") + bits +
           kSpin8Question;
}

// Numbers above 255 show their low byte, but the right shift can bring bit 8 into view: 256 shows
// as zeros and then turns into 10000000, and 300 turns from 00101100 into 10010110. The answers
// that end the run are N, n and the two Cyrillic letters; others continue, even x and 0. In "5 0 x
// 0 0 0 \xcd" directions and answers alternate after the 5, so the middle 0 of the three is an
// answer.
const ProgramCase kSpin8Cases[] = {
    {"worked example", "5\n0\nY\n1\nN\n",
     entered8("00000101") + turn8('L', "00001010") + turn8('R', "00000101") + kKey},
    {"zero stays", "0 0 y 1 n", entered8("00000000") + turn8('L', "00000000") + turn8('R', "00000000") + kKey},
    {"all ones stay", "255 0 y 1 N", entered8("11111111") + turn8('L', "11111111") + turn8('R', "11111111") + kKey},
    {"128 left then right", "128 0 y 1 n",
     entered8("10000000") + turn8('L', "00000001") + turn8('R', "10000000") + kKey},
    {"1 right", "1 1 n", entered8("00000001") + turn8('R', "10000000") + kKey},
    {"eight left rotations", "5 0 y 0 y 0 y 0 y 0 y 0 y 0 y 0 n",
     entered8("00000101") + turn8('L', "00001010") + turn8('L', "00010100") + turn8('L', "00101000") +
         turn8('L', "01010000") + turn8('L', "10100000") + turn8('L', "01000001") + turn8('L', "10000010") +
         turn8('L', "00000101") + kKey},
    {"eight right rotations", "5 1 y 1 y 1 y 1 y 1 y 1 y 1 y 1 n",
     entered8("00000101") + turn8('R', "10000010") + turn8('R', "01000001") + turn8('R', "10100000") +
         turn8('R', "01010000") + turn8('R', "00101000") + turn8('R', "00010100") + turn8('R', "00001010") +
         turn8('R', "00000101") + kKey},
    {"any non-zero direction is right", "5 7 y -1 n",
     entered8("00000101") + turn8('R', "10000010") + turn8('R', "01000001") + kKey},
    {"x and 0 continue, Cyrillic capital EN ends", "5 0 x 0 0 0 \xcd",
     entered8("00000101") + turn8('L', "00001010") + turn8('L', "00010100") + turn8('L', "00101000") + kKey},
    {"Cyrillic small EN ends", "5 0 \xed", entered8("00000101") + turn8('L', "00001010") + kKey},
    {"above 255: 256", "256 1 n", entered8("00000000") + turn8('R', "10000000") + kKey},
    {"above 255: 300", "300 1 n", entered8("00101100") + turn8('R', "10010110") + kKey},
    {"letters for the number", "abc", kSpin8Prompt + kInvalid + kKey},
    {"minus sign", "-1 0 n", kSpin8Prompt + kInvalid + kKey},
    {"letters for the direction", "5 left", entered8("00000101") + kSpin8Direction + kInvalid + kKey},
    {"no answer", "5 0", entered8("00000101") + turn8('L', "00001010") + kInvalid + kKey},
    {"empty input", "", kSpin8Prompt + kInvalid + kKey},
};

PROGRAM_CASES(spin8, kSpin8Cases);

// --- spin32 ----------------------------------------------------------------------

const std::string kSpin32Prompt = "\n Please enter a integer number: ";
// Two newlines, because the line of bits before it ends in a blank and not in a newline; the
// question does the same.
const std::string kSpin32Direction = "\n\n For left rotation enter 0, for right enter 1: ";
const std::string kSpin32Question = "\n\n Do you wish to continue? Enter Y/N: ";
// An exit status keeps its low eight bits on POSIX systems, which turns -1 into 255. The spin32
// cases all expect it, refused input included.
constexpr int kNoKey = 255;  // _getch's -1 without a keyboard, as an exit status

// The number and its bits stand on a line of their own here, unlike in entered8.
std::string entered32(const std::string& shown)
{
    return kSpin32Prompt + "\n Binary code of entering number: \n" + shown;
}

// One pass, with the new value in the form shown32 makes and the question after it.
std::string turn32(char direction, const std::string& shown)
{
    return kSpin32Direction +
           (direction == 'L' ? " Binary code after left rotation: \n" : " Binary code after right rotation: \n") +
           shown + kSpin32Question;
}

// "x = " and the 32 bits in groups of eight, each followed by a blank.
std::string shown32(std::uint32_t x)
{
    // Unsigned, so a set top bit gives 2147483648 and not a negative number.
    std::string text = std::to_string(x) + " = ";
    // The index is signed because the loop ends when it drops below 0, which an unsigned one could
    // not do.
    for (int bit = 31; bit >= 0; --bit) {
        text += ((x >> bit) & 1u) != 0 ? '1' : '0';
        // True at bits 24, 16, 8 and 0, so the last group also gets its blank; the patterns
        // written out by hand need that trailing blank too.
        if (bit % 8 == 0) {
            text += ' ';
        }
    }
    return text;
}

// 32 rotations one way, checked against std::rotl / std::rotr; the last
// brings back the start value.
std::string thirtyTwoTurns(std::uint32_t start, char direction)
{
    std::string expected = entered32(shown32(start));
    std::uint32_t value = start;
    for (int i = 0; i < 32; ++i) {
        // Turns the previous value by one place, not the start value by i, so each line depends on
        // all the turns before it.
        value = direction == 'L' ? std::rotl(value, 1) : std::rotr(value, 1);
        expected += turn32(direction, shown32(value));
    }
    return expected;
}

// The input that goes with thirtyTwoTurns; both must be called with the same start and direction.
std::string thirtyTwoTurnsInput(std::uint32_t start, char direction)
{
    std::string input = std::to_string(start);
    for (int i = 0; i < 32; ++i) {
        input += direction == 'L' ? " 0 y" : " 1 y";
    }
    // Replaces the last y with n, so that "19 1 y ... 1 y" ends in "1 n". With the y left in, the
    // program would ask for another direction and meet the end of the input.
    return input.substr(0, input.size() - 1) + "n";
}

// Turning 5 right moves its lowest bit to the top: 2 + 2147483648 = 2147483650. Numbers may be
// octal or hexadecimal, 010 being 8 and 0x10 being 16. Unlike in spin8, -1 is accepted and becomes
// 4294967295, while 4294967296 no longer fits and is refused. Directions other than 0, such as 2
// and -1, turn right.
const ProgramCase kSpin32Cases[] = {
    {"worked example", "5\n0\ny\n1\nn\n",
     entered32("5 = 00000000 00000000 00000000 00000101 ") + turn32('L', "10 = 00000000 00000000 00000000 00001010 ") +
         turn32('R', "5 = 00000000 00000000 00000000 00000101 ") + kKey,
     kNoKey},
    {"right from 5", "5 1 N",
     entered32("5 = 00000000 00000000 00000000 00000101 ") +
         turn32('R', "2147483650 = 10000000 00000000 00000000 00000010 ") + kKey,
     kNoKey},
    {"top bit left", "2147483648 0 n",
     entered32("2147483648 = 10000000 00000000 00000000 00000000 ") +
         turn32('L', "1 = 00000000 00000000 00000000 00000001 ") + kKey,
     kNoKey},
    {"one right", "1 1 n",
     entered32("1 = 00000000 00000000 00000000 00000001 ") +
         turn32('R', "2147483648 = 10000000 00000000 00000000 00000000 ") + kKey,
     kNoKey},
    {"zero and all ones stay", "0 0 y 1 n",
     entered32(shown32(0)) + turn32('L', shown32(0)) + turn32('R', shown32(0)) + kKey, kNoKey},
    {"minus one is all ones", "-1 0 y 2 \xed",
     entered32("4294967295 = 11111111 11111111 11111111 11111111 ") + turn32('L', shown32(4294967295u)) +
         turn32('R', shown32(4294967295u)) + kKey,
     kNoKey},
    {"octal", "010 0 n", entered32("8 = 00000000 00000000 00000000 00001000 ") + turn32('L', shown32(16)) + kKey,
     kNoKey},
    {"hexadecimal, direction in hexadecimal", "0x10 0x1 N",
     entered32("16 = 00000000 00000000 00000000 00010000 ") + turn32('R', shown32(8)) + kKey, kNoKey},
    {"printed unsigned", "1073741824 -1 y 0 y 0 \xcd",
     entered32(shown32(1073741824u)) + turn32('R', shown32(536870912u)) + turn32('L', shown32(1073741824u)) +
         turn32('L', "2147483648 = 10000000 00000000 00000000 00000000 ") + kKey,
     kNoKey},
    {"32 left rotations", thirtyTwoTurnsInput(2863311531u, 'L'), thirtyTwoTurns(2863311531u, 'L') + kKey, kNoKey},
    {"32 right rotations", thirtyTwoTurnsInput(19u, 'R'), thirtyTwoTurns(19u, 'R') + kKey, kNoKey},
    {"above 32 bits", "4294967296 0 n", kSpin32Prompt + kInvalid + kKey, kNoKey},
    {"letters for the direction", "5 q", entered32(shown32(5)) + kSpin32Direction + kInvalid + kKey, kNoKey},
    {"no answer", "5 0", entered32(shown32(5)) + turn32('L', shown32(10)) + kInvalid + kKey, kNoKey},
    {"empty input", "", kSpin32Prompt + kInvalid + kKey, kNoKey},
};

PROGRAM_CASES(spin32, kSpin32Cases);

}  // namespace
