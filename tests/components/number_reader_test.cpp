// oddpair's reader alone, on every path this machine has, against a plain
// reference on the same bytes (std::from_chars after the stream's rules
// for white space and a plus sign): numbers ending at every byte of nine
// 64-byte windows, running across two and three windows and from one batch
// of eight windows into the next, split between two reads at every
// offset, and a table of the edge cases the design names.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "fast_paths.hpp"
#include "number_reader.hpp"
#include "number_scan.hpp"

namespace {

using numbers::Path;

constexpr unsigned long long kLargest = 9223372036854775807ull;

// --- the input, from memory, in parts -------------------------------------------

std::string input;
std::vector<std::size_t> cuts;  // where one read ends and the next begins
std::size_t position = 0;

std::ptrdiff_t readInput(char* buffer, std::size_t size)
{
    std::size_t end = input.size();
    for (const std::size_t cut : cuts) {
        if (cut > position) {
            end = std::min(end, cut);
            break;
        }
    }
    const std::size_t count = std::min(size, end - position);
    std::memcpy(buffer, input.data() + position, count);
    position += count;
    return static_cast<std::ptrdiff_t>(count);
}

void startOn(Path path, const std::string& text, std::vector<std::size_t> parts)
{
    input = text;
    cuts = std::move(parts);
    position = 0;
    numbers::startReading(readInput, path);
}

// What the reader reads from `text`, the reads cut at `parts`: the values,
// then "stopped" for the read that failed (a refused number or the end).
// Read one at a time, and again in runs of every size (readSome): the
// same numbers, the same stop, whether the stop joins the number before.
std::vector<std::string> readAll(Path path, const std::string& text, const std::vector<std::size_t>& parts = {})
{
    startOn(path, text, parts);
    std::vector<std::string> values;
    long long value = 0;
    while (numbers::readNumber(value, kLargest)) {
        values.push_back(std::to_string(value));
    }
    values.push_back("stopped");
    const bool joined = numbers::failedReadJoinsPrevious();

    startOn(path, text, parts);
    std::vector<std::string> byRuns;
    const std::size_t sizes[] = {1, 300, 7, 8, 2, 1000, 33};
    for (std::size_t run = 0;; ++run) {
        const long long* some = nullptr;
        const std::size_t got = numbers::readSome(some, sizes[run % std::size(sizes)], kLargest);
        if (got == 0) {
            break;
        }
        EXPECT_LE(got, sizes[run % std::size(sizes)]);
        for (std::size_t i = 0; i < got; ++i) {
            byRuns.push_back(std::to_string(some[i]));
        }
    }
    byRuns.push_back("stopped");
    EXPECT_EQ(byRuns, values) << "in runs";
    EXPECT_EQ(numbers::failedReadJoinsPrevious(), joined) << "in runs";
    return values;
}

// --- the reference ------------------------------------------------------------------

bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The stream's reads: white space skipped, an optional sign, the digits
// (std::from_chars takes the minus sign and says when the value is out of
// range).
std::vector<std::string> referenceRead(const std::string& text)
{
    std::vector<std::string> values;
    std::size_t at = 0;
    for (;;) {
        while (at < text.size() && isBlank(text[at])) {
            ++at;
        }
        std::size_t from = at;
        if (from < text.size() && text[from] == '+') {
            ++from;
            if (from < text.size() && text[from] == '-') {
                break;  // "+-" is no number
            }
        }
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
        if (error != std::errc() || end == text.data() + from) {
            break;
        }
        values.push_back(std::to_string(value));
        at = static_cast<std::size_t>(end - text.data());
    }
    values.push_back("stopped");
    return values;
}

// --- the paths --------------------------------------------------------------------------

std::vector<Path> pathsHere()
{
    std::vector<Path> paths;
    for (const Path path : {Path::Portable, Path::Sse2, Path::Avx2, Path::Avx512}) {
        if (numbers::pathAvailable(path)) {
            paths.push_back(path);
        }
    }
    return paths;
}

class EveryPath : public testing::TestWithParam<Path> {};

std::string digitsOf(int count, std::mt19937_64& random)
{
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(digits.size()) < count) {
        digits += static_cast<char>('0' + random() % 10);
    }
    return digits;
}

// A number of every length ending at every byte of the fast scan's first
// eight windows and of the first window after them, and so running across
// two and three windows and from one batch of eight into the next, with
// numbers before and after it: enough after it that the scan takes the
// next batch too. (The first number of an input is read before the block
// is full; the windows of the fast scan begin right after it, at byte 1.)
TEST_P(EveryPath, NumbersEndingAtEveryByteOfNineWindows)
{
    std::mt19937_64 random(1);
    for (int length = 1; length <= 21; ++length) {
        for (std::size_t endsAt = static_cast<std::size_t>(length) + 2; endsAt <= 9 * 64 + 2; ++endsAt) {
            const std::string number = digitsOf(length, random);
            std::string text(endsAt - number.size(), ' ');
            text[0] = '7';
            text += number + "\n12 345 6789\n";
            for (int i = 0; i < 120; ++i) {
                text += std::to_string(random() >> (random() % 64)) + (i % 3 == 0 ? "\n" : " ");
            }
            ASSERT_EQ(readAll(GetParam(), text), referenceRead(text))
                << "a number of " << length << " digits ending at " << endsAt;
        }
    }
}

// The same numbers cut in two reads at every offset, and in three.
TEST_P(EveryPath, NumbersSplitBetweenReadsAtEveryOffset)
{
    std::mt19937_64 random(2);
    std::string text;
    for (int i = 0; i < 60; ++i) {
        const int length = 1 + static_cast<int>(random() % 19);
        text +=
            std::string(static_cast<std::size_t>(i % 2), '0') + digitsOf(length, random) + (i % 4 == 0 ? "\n" : " ");
    }
    text += "-9223372036854775808 +42\n";
    const auto expected = referenceRead(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        ASSERT_EQ(readAll(GetParam(), text, {cut}), expected) << "cut at " << cut;
        ASSERT_EQ(readAll(GetParam(), text, {cut, cut + 7}), expected) << "cut at " << cut << " and " << cut + 7;
    }
}

// Long random inputs: signs, leading zeros, every kind of white space,
// now and then something that is not a number.
TEST_P(EveryPath, RandomInputsAgreeWithTheReference)
{
    std::mt19937_64 random(3);
    const char* const blanks[] = {" ", "\n", "\t", "  ", "\r\n", "\v", "\f", " \n "};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            const auto kind = random() % 40;
            if (kind == 0) {
                text += "-";
            } else if (kind == 1) {
                text += "+";
            } else if (kind == 2) {
                text += "000000";
            }
            text += digitsOf(1 + static_cast<int>(random() % (kind == 3 ? 22 : 19)), random);
            text += blanks[random() % 8];
        }
        if (random() % 5 == 0) {
            text.insert(random() % text.size(), 1, 'x');
        }
        // Reads of every size: a few bytes, and more than the fast scan's
        // eight windows at a time.
        std::vector<std::size_t> parts;
        const std::size_t longest = round % 2 == 0 ? 40 : 3000;
        for (std::size_t at = random() % longest; at < text.size(); at += 1 + random() % longest) {
            parts.push_back(at);
        }
        ASSERT_EQ(readAll(GetParam(), text, parts), referenceRead(text)) << "round " << round;
    }
}

// Minus signs everywhere the fast scan meets them: before most numbers,
// right after digits, before a blank, doubled, at a window's edge.
TEST_P(EveryPath, MinusSignsAgreeWithTheReference)
{
    std::mt19937_64 random(8);
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int count = 1 + static_cast<int>(random() % 300);
        for (int i = 0; i < count; ++i) {
            if (random() % 2 == 0) {
                text += "-";
            }
            text += digitsOf(1 + static_cast<int>(random() % 19), random);
            text += random() % 10 == 0 ? "" : (random() % 2 == 0 ? " " : "\n");
        }
        if (random() % 4 == 0) {
            text.insert(random() % text.size(), random() % 2 == 0 ? "- " : "--");
        }
        std::vector<std::size_t> parts;
        for (std::size_t at = random() % 3000; at < text.size(); at += 1 + random() % 3000) {
            parts.push_back(at);
        }
        ASSERT_EQ(readAll(GetParam(), text, parts), referenceRead(text)) << "round " << round;
    }
}

// More than one block (256 KiB) of input.
TEST_P(EveryPath, InputLongerThanTheBlock)
{
    std::mt19937_64 random(4);
    std::string text;
    while (text.size() < 700000) {
        text += std::to_string(random() >> 1) + "\n";
    }
    ASSERT_EQ(readAll(GetParam(), text, {1 << 17, 1 << 18, 300001}), referenceRead(text));
}

// The design's edge cases, on every path; each row's reads, then "stopped".
struct EdgeCase {
    const char* label;
    std::string text;
    std::vector<std::string> reads;
};

TEST_P(EveryPath, EdgeCases)
{
    const EdgeCase cases[] = {
        {"worked example", "6\n1 1 2 3 3 5\n", {"6", "1", "1", "2", "3", "3", "5", "stopped"}},
        {"signs", "+12 -7 -0 +0", {"12", "-7", "0", "0", "stopped"}},
        {"the largest values",
         "9223372036854775807 -9223372036854775808",
         {"9223372036854775807", "-9223372036854775808", "stopped"}},
        {"one above the largest", "9223372036854775808 1", {"stopped"}},
        {"one below the smallest", "-9223372036854775809 1", {"stopped"}},
        {"twenty digits", "10000000000000000000 1", {"stopped"}},
        {"a long run of leading zeros",
         "0000000000000000000000000000042 -00000000000000000000000007",
         {"42", "-7", "stopped"}},
        {"a sign alone", "+ 1", {"stopped"}},
        {"two signs", "+-1", {"stopped"}},
        {"two minus signs", "--1", {"stopped"}},
        {"a minus alone", "1 - 2", {"1", "stopped"}},
        {"a minus right after digits", "5-3", {"5", "-3", "stopped"}},
        {"a letter", "3 x 4", {"3", "stopped"}},
        {"a letter right after digits", "3x 4", {"3", "stopped"}},
        {"every kind of white space", "1\t2\v3\f4\r\n5 \n", {"1", "2", "3", "4", "5", "stopped"}},
        {"no line end at the end", "8 9", {"8", "9", "stopped"}},
        {"empty", "", {"stopped"}},
        {"blanks only", " \n\t ", {"stopped"}},
    };
    // The same among long numbers, before and after it, so that a scan
    // that takes long numbers its own way (the portable path's, by words)
    // meets the case in the middle of its block.
    std::string longNumbers;
    for (int i = 0; i < 80; ++i) {
        longNumbers += std::to_string(1234567890123456789ull - static_cast<unsigned long long>(i) * 7919) + "\n";
    }
    for (const EdgeCase& c : cases) {
        EXPECT_EQ(readAll(GetParam(), c.text), c.reads) << c.label;
        EXPECT_EQ(referenceRead(c.text), c.reads) << c.label << ", by the reference";
        const std::string among = longNumbers + c.text + " " + longNumbers;
        EXPECT_EQ(readAll(GetParam(), among), referenceRead(among)) << c.label << ", among long numbers";
    }
}

// Values at the 64-bit limit and just past it, among long lists, so that
// the fast scans meet them at every place of their windows: accepted up
// to 9223372036854775807 and -9223372036854775808, refused one past.
TEST_P(EveryPath, ValuesAtTheLimitAmongOthers)
{
    const char* const near[] = {"9223372036854775807",  "-9223372036854775808", "9223372036854775808",
                                "-9223372036854775809", "9220000000000000000",  "9229999999999999999",
                                "9223372036854775799",  "9999999999999999999"};
    for (const char* value : near) {
        for (std::size_t before = 0; before < 40; ++before) {
            std::string text;
            for (std::size_t i = 0; i < before; ++i) {
                text += std::to_string(1000000000000000000ull + i * 7919) + (i % 3 == 0 ? "\n" : " ");
            }
            text += std::string(value) + " 12 345\n";
            for (int i = 0; i < 20; ++i) {
                text += "1234567890123456789 ";
            }
            ASSERT_EQ(readAll(GetParam(), text), referenceRead(text)) << value << " after " << before << " numbers";
        }
    }
}

// A value that the limit refuses: the count of oddpair is 32-bit.
TEST_P(EveryPath, TheLimitRefusesALargerValue)
{
    for (const auto& [text, accepted] : {std::pair<std::string, bool>{"2147483647", true},
                                         {"-2147483648", true},
                                         {"2147483648", false},
                                         {"-2147483649", false}}) {
        input = text;
        cuts = {};
        position = 0;
        numbers::startReading(readInput, GetParam());
        long long value = 0;
        EXPECT_EQ(numbers::readNumber(value, 2147483647ull), accepted) << text;
    }
    // In runs: a run stops right before the value above the limit, and the
    // read of that value fails.
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += (i == 70 ? "2147483648" : std::to_string(i * 1000)) + " ";
    }
    startOn(GetParam(), text, {});
    std::size_t taken = 0;
    for (;;) {
        const long long* some = nullptr;
        const std::size_t got = numbers::readSome(some, 1000, 2147483647ull);
        if (got == 0) {
            break;
        }
        for (std::size_t i = 0; i < got; ++i) {
            ASSERT_EQ(some[i], static_cast<long long>(taken + i) * 1000);
        }
        taken += got;
    }
    EXPECT_EQ(taken, 70u);
}

// --- each path's two primitives, alone, at every offset -------------------------------

const numbers::scan::Primitives& primitivesOf(Path path)
{
    return path == Path::Avx512 ? numbers::scan::kAvx512Primitives
           : path == Path::Avx2 ? numbers::scan::kAvx2Primitives
           : path == Path::Sse2 ? numbers::scan::kSse2Primitives
                                : numbers::scan::kPortablePrimitives;
}

// Bytes of every class (digits, the six blanks, the characters around
// them, high bytes), at every offset of the 64 that one call classifies.
TEST_P(EveryPath, MasksOfEveryByteAtEveryOffset)
{
    const auto masksAt = primitivesOf(GetParam()).masksAt;
    std::mt19937_64 random(6);
    const std::string kinds = std::string("0123456789 \t\n\v\f\r/:\x08\x0e\x1f+-x") + "\x80\xb0\xff";
    for (int round = 0; round < 2000; ++round) {
        char bytes[64 + 64];
        for (char& byte : bytes) {
            byte = kinds[random() % kinds.size()];
        }
        const std::size_t offset = random() % 64;
        const numbers::scan::Masks masks = masksAt(bytes + offset);
        for (int i = 0; i < 64; ++i) {
            const char c = bytes[offset + static_cast<std::size_t>(i)];
            ASSERT_EQ((masks.digits >> i) & 1, c >= '0' && c <= '9' ? 1u : 0u) << "byte " << i << " of round " << round;
            ASSERT_EQ((masks.blanks >> i) & 1, isBlank(c) ? 1u : 0u) << "byte " << i << " of round " << round;
            ASSERT_EQ((masks.minus >> i) & 1, c == '-' ? 1u : 0u) << "byte " << i << " of round " << round;
        }
    }
}

// Every count of digits, at every alignment, other characters around them.
TEST_P(EveryPath, ValueOfDigitsAtEveryAlignment)
{
    const auto valueOfDigits = primitivesOf(GetParam()).valueOfDigits;
    std::mt19937_64 random(7);
    for (int count = 1; count <= 19; ++count) {
        for (std::size_t offset = 0; offset < 64; ++offset) {
            char bytes[32 + 64 + 19 + 32];
            for (char& byte : bytes) {
                byte = static_cast<char>('0' + random() % 10 + (random() % 2 == 0 ? 0 : 40));  // digits or letters
            }
            char* const digits = bytes + 32 + offset;
            for (int i = 0; i < count; ++i) {
                digits[i] = static_cast<char>('0' + random() % 10);
            }
            unsigned long long expected = 0;
            std::from_chars(digits, digits + count, expected);
            ASSERT_EQ(valueOfDigits(digits, count), expected) << count << " digits at offset " << offset;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryPath, testing::ValuesIn(pathsHere()),
                         [](const testing::TestParamInfo<Path>& path) {
                             std::string name = numbers::pathName(path.param);
                             std::erase(name, '-');
                             return name;
                         });

// What the processor's check says: the path chosen for this one is one it
// has (the portable path has no check to fail).
TEST(ReaderPaths, TheFastestIsOneThisProcessorHas)
{
#if defined(__x86_64__)
    EXPECT_TRUE(numbers::pathAvailable(Path::Sse2)) << "every x86-64 machine has SSE2";
#endif
    EXPECT_TRUE(fastpaths::available(fastpaths::fastest()));
}

}  // namespace
