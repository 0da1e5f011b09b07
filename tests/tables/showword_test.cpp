// showword: the prompt, the shared printer's line and the pause.
#include "support/program_case.hpp"

namespace {

using bitlab::test::kPause;
using bitlab::test::ProgramCase;

// The prompt ends in a blank without a line end, so the number or the refusal follows on the same
// line.
const std::string kPrompt = "Enter an unsigned integer: ";
// The upper end is 2^32 - 1; one more, 4294967296, already gets this text.
const std::string kNotANumber = "That is not an unsigned integer from 0 to 4294967295.\n";

// Each row holds a case name, the input and the whole expected output. The number is right-aligned
// in ten columns: 5 gets nine blanks before it, 4294967295 none. The bits follow in four groups of
// eight from the top, each with a blank after it, even the last. 2179876355 is 0x81ee4603, so its
// groups are 81, ee, 46 and 03. The pause ends a refusal as well as a result.
const ProgramCase kShowwordCases[] = {
    {"five", "5\n", kPrompt + "         5 = 00000000 00000000 00000000 00000101 \n" + kPause},
    {"zero", "0\n", kPrompt + "         0 = 00000000 00000000 00000000 00000000 \n" + kPause},
    {"largest fills the field", "4294967295\n",
     kPrompt + "4294967295 = 11111111 11111111 11111111 11111111 \n" + kPause},
    {"top bit only", "2147483648\n", kPrompt + "2147483648 = 10000000 00000000 00000000 00000000 \n" + kPause},
    {"mixed bits", "2179876355\n", kPrompt + "2179876355 = 10000001 11101110 01000110 00000011 \n" + kPause},
    {"plus sign", "+12\n", kPrompt + "        12 = 00000000 00000000 00000000 00001100 \n" + kPause},
    {"leading blanks and trailing text", "  \n 77abc\n",
     kPrompt + "        77 = 00000000 00000000 00000000 01001101 \n" + kPause},
    {"no line end", "65536", kPrompt + "     65536 = 00000000 00000001 00000000 00000000 \n" + kPause},
    {"minus sign", "-5\n", kPrompt + kNotANumber + kPause},
    {"letters", "abc\n", kPrompt + kNotANumber + kPause},
    {"just above the range", "4294967296\n", kPrompt + kNotANumber + kPause},
    {"far above the range", "99999999999999999999999\n", kPrompt + kNotANumber + kPause},
    {"lone plus", "+\n", kPrompt + kNotANumber + kPause},
    {"empty input", "", kPrompt + kNotANumber + kPause},
};

PROGRAM_CASES(showword, kShowwordCases);

}  // namespace
