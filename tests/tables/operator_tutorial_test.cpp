// opguide, assignguide and splitsum.
#include <string>
#include <vector>

#include "support/program_case.hpp"

namespace {

using bitlab::test::kPause;
using bitlab::test::ProgramCase;

// --- opguide -----------------------------------------------------------------

const std::string kOpguideHead = "\n  Programata iliustrira dejstwieto na otdelni operatori  za pobitowi operacii \n"
                                 "\n  Simwolyt '!' e znak za otricanie - wrysha samo stojnosti 0 ili 1.\n"
                                 "  Simwolyt '~' e znak za dopylnenie - obrysha znachenieto na bitowe\n"
                                 "  Simwolyt '%' e znak za modul - ostatyk ot celochisleno delene.\n"
                                 "  Izmestwane nalqwo d=8<<2 e rawnostojno na proizwedenieto 8*2*2 .\n"
                                 "  Izmestwane nadqsno d=128>>2 e rawnostojno na celochisleno delene (8/2)/2 .\n"
                                 "\n  Wywedete chislo [22..222]: ";
// The range in the prompt is not enforced: counts of 0, 32, 33 and -1 go through and give results.
const std::string kOpguideCountPrompt = "  S kolko pozicii da premestq chisloto [1..7]: ";
// Serves for a bad number and for a missing count. The count prompt in front of it shows which of
// the two reads failed.
const std::string kOpguideInvalid = "\n  Newaliden whod - ochakwa se cqlo chislo.\n";

// The cases fill this by position, and all members are strings, so a changed order would still
// compile but put values on the wrong lines. `byte` is the low byte of the complement as a raw
// character: ~45 is -46, and 256 - 46 = 210 is \xd2. For -1 that byte is NUL, which needs
// std::string(1, '\0'), since a "\0" literal would convert to an empty string.
struct OpguideResults {
    std::string shiftLeft, shiftRight, logicalNot, remainder, complement, byte, andResult, xorResult, orResult;
};

// The whole output of a run in which both reads succeed. The texts d and a are repeated as given,
// so they must be written the way the program prints them, in plain decimal.
std::string opguideRun(const std::string& d, const std::string& a, const OpguideResults& r)
{
    return kOpguideHead + kOpguideCountPrompt + "  Wsqko premestwane nalqwo e umnovenie po 2: " + r.shiftLeft + "\n" +
           "  Wsqko premestwane nadqsno e delene na 2: " + r.shiftRight + "\n" + "  Reulztat ot opreaciq ! " + d +
           "  = " + r.logicalNot + "\n" + "  Reulztat ot opreaciq " + d + " % 10  = " + r.remainder + "\n" +
           "  Stojnostta na dopylwane e: " + r.complement + ", a symwolyt e: " + r.byte + "\n" +
           "  Rezultat ot dejstwie na pobitowite operacii AND &, XOR ^, OR |\n" + "  operaciq " + d + "&" + a + " = " +
           r.andResult + "\n" + "  operaciq " + d + "^" + a + " = " + r.xorResult + "\n" + "  operaciq " + d + "|" + a +
           " = " + r.orResult + "\n" + kPause;
}

// Shifts use the count's low five bits, while &, ^ and | use the full value: with 7 and 33 the
// shifts act by 1 and give 14 and 3, but 7&33 is 1 and 7^33 is 38. Likewise -1 shifts by 31, which
// moves the lowest bit of 5 into the sign. A right shift of a negative number rounds down, -23>>2
// being -6, and the remainder takes the sign of the number, -23 % 10 being -3.
const ProgramCase kOpguideCases[] = {
    {"worked example 45 2", "45\n2\n", opguideRun("45", "2", {"180", "11", "0", "5", "-46", "\xd2", "0", "47", "47"})},
    {"worked example 100 3", "100 3",
     opguideRun("100", "3", {"800", "12", "0", "0", "-101", "\x9b", "0", "103", "103"})},
    {"zero", "0 2", opguideRun("0", "2", {"0", "0", "1", "0", "-1", "\xff", "0", "2", "2"})},
    {"negative", "-23 2", opguideRun("-23", "2", {"-92", "-6", "0", "-3", "22", "\x16", "0", "-21", "-21"})},
    {"222 gives the character !", "222 1",
     opguideRun("222", "1", {"444", "111", "0", "2", "-223", "!", "0", "223", "223"})},
    {"minus one writes a NUL byte", "-1 0",
     opguideRun("-1", "0", {"-1", "-1", "0", "-1", "0", std::string(1, '\0'), "0", "-1", "-1"})},
    {"count 32 acts as 0", "7 32", opguideRun("7", "32", {"7", "7", "0", "7", "-8", "\xf8", "0", "39", "39"})},
    {"count 33 acts as 1", "7 33", opguideRun("7", "33", {"14", "3", "0", "7", "-8", "\xf8", "1", "38", "39"})},
    {"one into the sign bit", "1 31",
     opguideRun("1", "31", {"-2147483648", "0", "0", "1", "-2", "\xfe", "1", "30", "31"})},
    {"count -1 acts as 31", "5 -1",
     opguideRun("5", "-1", {"-2147483648", "0", "0", "5", "-6", "\xfa", "5", "-6", "-1"})},
    {"smallest number", "-2147483648 1",
     opguideRun("-2147483648", "1",
                {"0", "-1073741824", "0", "-8", "2147483647", "\xff", "0", "-2147483647", "-2147483647"})},
    {"letters for the number", "abc\n", kOpguideHead + kOpguideInvalid + kPause},
    {"number out of range", "99999999999 2\n", kOpguideHead + kOpguideInvalid + kPause},
    {"no count", "45", kOpguideHead + kOpguideCountPrompt + kOpguideInvalid + kPause},
    {"empty input", "", kOpguideHead + kOpguideInvalid + kPause},
};

PROGRAM_CASES(opguide, kOpguideCases);

// --- assignguide --------------------------------------------------------------

const std::string kAssignHead = "\n Imate dwe estestweni chisla a, b ot interwala [1..101]. \n"
                                " Da se systawi programa, chrez koqto se wywevdat a, b i se\n"
                                "izwevda rezultat ot slednite dejstwiq:\n"
                                " +=  -=  *=  /=  %=  >>=  <<=  &=  ^=  |=   \n"
                                " Primer: Whod: 54, 3 Izhod: 57; 57; 51; 162; 0; 18; 6; 432; 2; 53; 55 \n"
                                "\n Wywedete stojnost a: ";
// Shown once a has been read, so its absence from an expected text means that a was refused.
const std::string kAssignPromptB = " Wywedete stojnost b: ";
const std::string kAssignInvalid = "\n Newaliden whod - ochakwa se cqlo chislo.\n";

// In the order of printing, which is also the order of the results handed to assignRun. The
// remainder comes before the quotient and is the first line that needs a division.
const std::vector<std::string> kAssignLabels = {
    " Suma a+b = ",
    " Chrez razdelitelen oprator Suma a+b = ",
    " Razlika a-b = ",
    " Proizwedenie a*b = ",
    " Celochislen ostatyk a%b = ",
    " Celochisleno chastno a/b = ",
    " Premestwane nadqsno a>>b (delene na b na stepen 2): ",
    " Premestwane nalqwo a<<b (umnovenie po b na stepen 2): ",
    " Pobitow AND - a&b: ",
    " Pobitow XOR - a^b: ",
    " Pobitow OR - a|b: ",
};

// The result lines for as many results as are given, then `tail`.
std::string assignRun(const std::vector<std::string>& results, const std::string& tail = "")
{
    // Both prompts are included, so this suits runs in which a and b were both read.
    std::string text = kAssignHead + kAssignPromptB;
    // Stops with the results, so a shorter list describes a run that broke off early. More than
    // the eleven labels would read past the end of kAssignLabels.
    for (std::size_t i = 0; i < results.size(); ++i) {
        text += kAssignLabels[i] + results[i] + "\n";
    }
    return text + tail + kPause;
}

// Each result starts from the a that was entered, not from the line before: 54 and 3 give 57, then
// 51, then 162. Shift counts keep their low five bits, so 101 acts as 5 and 101<<5 is 3232.
// Division cuts towards zero (-7/2 is -3) but the right shift rounds down (-7>>2 is -2). A zero b,
// or -2147483648 with -1, whose quotient 2147483648 doesn't fit, ends the run after four results,
// ahead of the remainder.
const ProgramCase kAssignguideCases[] = {
    {"worked example", "54\n3\n", assignRun({"57", "57", "51", "162", "0", "18", "6", "432", "2", "53", "55"})},
    {"ones", "1 1", assignRun({"2", "2", "0", "1", "0", "1", "0", "2", "1", "0", "1"})},
    {"count 101 acts as 5", "101 101",
     assignRun({"202", "202", "0", "10201", "0", "1", "3", "3232", "101", "0", "101"})},
    {"count 32 acts as 0", "7 32", assignRun({"39", "39", "-25", "224", "7", "0", "7", "7", "0", "39", "39"})},
    {"negative a", "-7 2", assignRun({"-5", "-5", "-9", "-14", "-1", "-3", "-2", "-28", "0", "-5", "-5"})},
    {"count 54 acts as 22", "3 54", assignRun({"57", "57", "-51", "162", "3", "0", "0", "12582912", "2", "53", "55"})},
    {"left shift into the sign bit", "3 31",
     assignRun({"34", "34", "-28", "93", "3", "0", "0", "-2147483648", "3", "28", "31"})},
    {"sum wraps", "2147483647 1",
     assignRun({"-2147483648", "-2147483648", "2147483646", "2147483647", "0", "2147483647", "1073741823", "-2", "1",
                "2147483646", "2147483647"})},
    {"division by zero", "5 0",
     assignRun({"5", "5", "5", "0"}, " Delenie na 0 e newyzmovno - programata prikliuchwa.\n")},
    {"quotient out of range", "-2147483648 -1",
     assignRun({"2147483647", "2147483647", "-2147483647", "-2147483648"},
               " Chastnoto ne se pobira w 32 bita - programata prikliuchwa.\n")},
    {"letters for a", "x 3", kAssignHead + kAssignInvalid + kPause},
    {"no b", "5", kAssignHead + kAssignPromptB + kAssignInvalid + kPause},
    {"empty input", "", kAssignHead + kAssignInvalid + kPause},
};

PROGRAM_CASES(assignguide, kAssignguideCases);

// --- splitsum ------------------------------------------------------------------

const std::string kSplitHead = " Imate estestweno chilso N ot interwala [0..255].\n"
                               " Da se systwai programa, chrez koqto se izwevdat wsichki\n"
                               "stepeni na 2, chiqto suma formira chisloto N.\n"
                               "\n Pirmer: Whod: 45  Izhod: 1 4 8 32 \n";
// A number out of range brings this prompt back with no message in between, so three refused
// numbers show as three bare prompts.
const std::string kSplitPrompt = "\n Wywedete chislo ot interwala [0..255]: ";
const std::string kSplitHeading = "\n Wywedenoto chislo se predstawq kato suma ot: \n";
const std::string kSplitQuestion = "\n She wywevdate li drugi chisla <y/n>: ";
// Letters and the end of input end the run with this, at the number and, unlike in divsteps, at
// the question too.
const std::string kSplitInvalid = "\n Newaliden whod - programata prikliuchwa.\n";

// One accepted number, from its prompt to the question. The lines bring their own newlines, and 0
// has none, as no power of 2 is in its sum.
std::string decomposition(const std::string& lines)
{
    return kSplitPrompt + kSplitHeading + lines + kSplitQuestion;
}

// The powers come lowest first: 45 gives 1, 4, 8 and 32. Small y is what continues; capital Y ends
// the run just as n or x does, which is why no further prompt follows the 3 in "out of range asks
// again".
const ProgramCase kSplitsumCases[] = {
    {"worked example", "45\nn\n", kSplitHead + decomposition("2^0 = 1\n2^2 = 4\n2^3 = 8\n2^5 = 32\n") + kPause},
    {"several typed ahead", "0 y 255 y 128 y 1 n",
     kSplitHead + decomposition("") +
         decomposition("2^0 = 1\n2^1 = 2\n2^2 = 4\n2^3 = 8\n2^4 = 16\n2^5 = 32\n2^6 = 64\n2^7 = 128\n") +
         decomposition("2^7 = 128\n") + decomposition("2^0 = 1\n") + kPause},
    {"out of range asks again", "256\n1000\n-1\n3\nY\n",
     kSplitHead + kSplitPrompt + kSplitPrompt + kSplitPrompt + decomposition("2^0 = 1\n2^1 = 2\n") + kPause},
    {"any other answer ends", "6 x 7", kSplitHead + decomposition("2^1 = 2\n2^2 = 4\n") + kPause},
    {"letters while asked again", "300 abc", kSplitHead + kSplitPrompt + kSplitPrompt + kSplitInvalid + kPause},
    {"no answer", "5", kSplitHead + decomposition("2^0 = 1\n2^2 = 4\n") + kSplitInvalid + kPause},
    {"empty input", "", kSplitHead + kSplitPrompt + kSplitInvalid + kPause},
};

PROGRAM_CASES(splitsum, kSplitsumCases);

}  // namespace
