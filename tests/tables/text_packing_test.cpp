// wordpack, shortpack and padcipher.
#include <cstdlib>
#include <ctime>
#include <string>

#include "support/program_case.hpp"

namespace {

using bitlab::test::kPause;
using bitlab::test::ProgramCase;

// The text has 192 characters, so it fills 48 words of four bytes. The words expected of wordpack
// are these same bytes in hexadecimal, and padcipher's output is split and checked against this
// string, so a change here must be carried into that word list and into the programs.
const std::string kText =
    "  Every character of this text is one byte of eight bits. Four of them fit in a 32-bit word, the first one in "
    "the top byte; shifts and masks put them in and take them out again, bit after bit.";

// The text as each program prints it: the line after "Original String:".
std::string printedText(const std::string& program)
{
    // The input is empty because the text is built into the program.
    const auto run = bitlab::test::runProgram(bitlab::test::programPath(program), "");
    const std::string out = bitlab::test::withoutCarriageReturns(run.out);
    // The leading line end ties the label to the beginning of a line.
    const std::string label = "\n Original String:\n";
    const auto start = out.find(label);
    if (start == std::string::npos) {
        return "(no \"Original String:\" in the output of " + program + ")";
    }
    const auto textAt = start + label.size();
    // The count runs up to the next line end. If there is none, the count is huge and substr stops
    // at the end of the output.
    return out.substr(textAt, out.find('\n', textAt) - textAt);
}

// The two programs are compared with each other here, not with kText; the tables and the padcipher
// tests below tie them to it.
TEST(BuiltinText, BothProgramsHoldTheSame192PrintableCharactersBeginningWithTwoBlanks)
{
    const std::string text = printedText("wordpack");
    EXPECT_EQ(printedText("padcipher"), text);
    // This has to be an ASSERT: the index and substring below need a text of known length.
    ASSERT_EQ(text.size(), 192u) << text;
    EXPECT_EQ(text.substr(0, 2), "  ");
    // A third blank would still pass the check above, so this one fixes the number of blanks at
    // two.
    EXPECT_NE(text[2], ' ');
    for (const char c : text) {
        // The code is printed as a number because a control character would not be readable in the
        // failure. A byte above 127 fails whether char is signed (it is negative) or unsigned (it
        // exceeds 126).
        EXPECT_TRUE(c >= 32 && c <= 126) << static_cast<int>(c);
    }
}

// --- wordpack and shortpack ----------------------------------------------------

const ProgramCase kShortpackCases[] = {
    {"three words", "",
     "\n Original String:\nABBAbaba\n"
     "\n Encrypted string, presented as hexadecimal numbers;\n"
     "41424241  62616261  0  "
     "\n\n Recovered String:\nABBAbaba\n" +
         kPause},
};

// In the words above the first character sits in the top byte: ABBA is 41 42 42 41 and baba is 62
// 61 62 61. The third word holds no text and prints as a bare 0, without leading zeros.
PROGRAM_CASES(shortpack, kShortpackCases);

// Twelve rows of four words carry the 192 characters; two zero words bring the count to fifty. The
// first word, 20204576, is two blanks, E and v. Unlike shortpack, wordpack prints a further line
// with 0 after the pause.
const ProgramCase kWordpackCases[] = {
    {"fifty words", "",
     "\n Original String:\n" + kText + "\n" +
         "\n Encrypted string, presented as hexadecimal numbers;\n"
         "20204576  65727920  63686172  61637465  \n"
         "72206f66  20746869  73207465  78742069  \n"
         "73206f6e  65206279  7465206f  66206569  \n"
         "67687420  62697473  2e20466f  7572206f  \n"
         "66207468  656d2066  69742069  6e206120  \n"
         "33322d62  69742077  6f72642c  20746865  \n"
         "20666972  7374206f  6e652069  6e207468  \n"
         "6520746f  70206279  74653b20  73686966  \n"
         "74732061  6e64206d  61736b73  20707574  \n"
         "20746865  6d20696e  20616e64  2074616b  \n"
         "65207468  656d206f  75742061  6761696e  \n"
         "2c206269  74206166  74657220  6269742e  \n"
         "0  0  "
         "\n\n Recovered String:\n" +
         kText + "\n" + kPause + "0\n"},
};

PROGRAM_CASES(wordpack, kWordpackCases);

// --- padcipher -------------------------------------------------------------------

struct CipherParts {
    std::string pad;         // the hexadecimal list
    std::string enciphered;  // the 200 bytes
    std::string recovered;
    // Everything after the line end that closes the recovered text.
    std::string tail;
};

// Splits padcipher's output at its fixed labels; false if one is missing.
bool splitCipherOutput(const std::string& out, CipherParts& parts)
{
    // The head must match from the first byte, so a changed text or heading makes the split fail
    // before anything is cut out.
    const std::string head =
        "\n Original String:\n" + kText + "\n" + "\n ASCII symbols, presented as hexadecimal numbers;\n";
    const std::string encipheredLabel = "\n Encrypted String:\n";
    const std::string recoveredLabel = "\n\n Recovered String:\n";
    if (out.compare(0, head.size(), head) != 0) {
        return false;
    }
    // The pad list is hexadecimal digits and blanks, so the first match after the head is the real
    // label.
    const auto encipheredAt = out.find(encipheredLabel, head.size());
    if (encipheredAt == std::string::npos) {
        return false;
    }
    parts.pad = out.substr(head.size(), encipheredAt - head.size());
    const auto bytesAt = encipheredAt + encipheredLabel.size();
    // The enciphered bytes are taken by count, not up to a line end, because they may contain one:
    // E (0x45) XOR O (0x4f) is 0x0a. The size is tested first, since compare throws when its start
    // lies beyond the end of the string.
    if (out.size() < bytesAt + 200 || out.compare(bytesAt + 200, recoveredLabel.size(), recoveredLabel) != 0) {
        return false;
    }
    parts.enciphered = out.substr(bytesAt, 200);
    const auto recoveredAt = bytesAt + 200 + recoveredLabel.size();
    // The recovered text has no line end of its own, so the first one found closes it.
    const auto lineEnd = out.find('\n', recoveredAt);
    parts.recovered = out.substr(recoveredAt, lineEnd - recoveredAt);
    parts.tail = out.substr(lineEnd + 1);
    return true;
}

// Reads "41" as 65. Text without a leading hexadecimal digit gives 0, which the letter check in
// the caller then rejects.
int hexValue(const std::string& digits)
{
    return static_cast<int>(std::strtol(digits.c_str(), nullptr, 16));
}

// The pad changes with the clock, so these checks use no fixed pad: they read the printed one and
// test that the enciphered bytes and the recovered text agree with it.
TEST(Padcipher, EveryPadGivesTheseRelations)
{
    for (int run = 0; run < 3; ++run) {
        const auto result = bitlab::test::runProgram(bitlab::test::programPath("padcipher"), "");
        ASSERT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.err, "");
        CipherParts parts;
        ASSERT_TRUE(splitCipherOutput(bitlab::test::withoutCarriageReturns(result.out), parts)) << result.out;

        // 800 characters in all. This must hold before the loop, which cuts out four characters
        // for each value by position.
        ASSERT_EQ(parts.pad.size(), 200u * 4) << "200 values of two digits, each followed by two blanks";
        std::string padLetters;
        for (std::size_t i = 0; i < 200; ++i) {
            const std::string value = parts.pad.substr(i * 4, 2);
            EXPECT_EQ(parts.pad.substr(i * 4 + 2, 2), "  ");
            EXPECT_EQ(value.find_first_not_of("0123456789abcdef"), std::string::npos) << value;
            const int letter = hexValue(value);
            // Each pad value must be an ASCII letter, A to Z or a to z.
            EXPECT_TRUE((letter >= 0x41 && letter <= 0x5a) || (letter >= 0x61 && letter <= 0x7a)) << value;
            padLetters += static_cast<char>(letter);
        }
        // The 192 characters are followed by eight NULs to reach the 200 bytes that are
        // enciphered. The count constructor is needed because a literal would end at its first
        // NUL.
        const std::string text = kText + std::string(8, '\0');
        for (std::size_t i = 0; i < 200; ++i) {
            // XOR works on int, so the result is cast back to char before the comparison. A pad
            // letter G (0x47) over a blank (0x20) gives 0x67, a g.
            EXPECT_EQ(parts.enciphered[i], static_cast<char>(padLetters[i] ^ text[i])) << "position " << i;
        }
        // A byte XORed with 0 is unchanged, so the last eight enciphered bytes equal the last
        // eight pad letters.
        EXPECT_EQ(parts.enciphered.substr(192), padLetters.substr(192)) << "the NUL positions show the pad letters";
        EXPECT_EQ(parts.recovered, kText);
        EXPECT_EQ(parts.tail, "Press any key to continue . . . \n0\n");
    }
}

// The pad of a run whose time() says 1000000000: glibc's rand after
// srand(1000000000), each draw % 122 + 1 kept when it is a letter, as
// Python's ctypes drew it from the C library itself.
const std::string kPadOfSecond1000000000 =
    "GYAUFdjjzDuvqWvjEXEzUsdqJmFdvaaeqPPTFcdZHOhKcPhhOhvPglYhtBpUpMZgEXumbheTAnxLvcIaMUyBQIjRLoNjhMgEiTQRXKJZ"
    "xOaKtbkhROEJrYkRQNsYSuKrlOQafwtTquYDyBVkmxXxfHLQMtxfOXdJawdGZsEUdalkSToguUyncUKoMGXNxCGKzLTqUHFb";

// With time() held at one known second, the seed and so the whole pad are known in advance, and
// the printed list can be compared exactly.
TEST(Padcipher, PadIsSeededWithTheTimeInSeconds)
{
    const std::string fixedTime = bitlab::test::fixedTimeLibrary();
    if (fixedTime.empty()) {
        GTEST_SKIP() << "the pad comes from the other platform's rand (Windows, or the web build's C library)";
    }
    // AddressSanitizer wants its runtime first among the libraries; the
    // preloaded one is plain and asks nothing of it.
    const auto result =
        bitlab::test::runProgram(bitlab::test::programPath("padcipher"), "",
                                 {.environment = {"LD_PRELOAD=" + fixedTime, "BITLAB_FIXED_TIME=1000000000",
                                                  "ASAN_OPTIONS=verify_asan_link_order=0"}});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    CipherParts parts;
    ASSERT_TRUE(splitCipherOutput(result.out, parts)) << result.out;
    // Checks the expected constant itself, so a letter lost from it is reported as such and not as
    // a difference in the pad.
    ASSERT_EQ(kPadOfSecond1000000000.size(), 200u);
    std::string list;
    for (const char letter : kPadOfSecond1000000000) {
        static const char* digits = "0123456789abcdef";
        // Rebuilds the list as padcipher prints it, the high four bits first: G is 0x47, so it
        // becomes "47" and two blanks.
        list += std::string{digits[(letter >> 4) & 15], digits[letter & 15]} + "  ";
    }
    EXPECT_EQ(parts.pad, list);
}

}  // namespace
