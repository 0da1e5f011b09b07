// Long options as getopt_long takes them: whole, or shortened while the
// beginning names one option alone.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "conventions.hpp"

namespace {

// The last two share the beginning "--ver", which the ambiguous cases below rely on; the messages
// expected further down name them in this order.
constexpr std::string_view kOptions[] = {"--help", "--version", "--verbose"};

TEST(LongOption, TakesAUniqueBeginning)
{
    // An empty second member means that no single option was found: "--ver" fits two options and
    // "--" all three, while one more letter, as in "--vers", decides.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"--help", "--help"},
        {"--h", "--help"},
        {"--ver", ""},
        {"--vers", "--version"},
        {"--verb", "--verbose"},
        {"--ve", ""},
        {"--", ""},
        {"--helpx", ""},
        {"-h", ""},
        {"help", ""},
    };
    for (const auto& [argument, option] : rows) {
        EXPECT_EQ(bitlab::longOption(argument, kOptions), option) << argument;
    }
}

TEST(Option, TakesShortOnesTogetherAsGetoptDoes)
{
    // The first letter decides: "-hv" already yields "--help" at h, while "-vh" yields nothing
    // because v is not a short option, although "--version" exists.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"-h", "--help"}, {"-hv", "--help"},       {"-hh", "--help"}, {"-vh", ""},
        {"-x", ""},       {"--vers", "--version"}, {"-", ""},         {"h", ""},
    };
    for (const auto& [argument, option] : rows) {
        EXPECT_EQ(bitlab::optionOf(argument, kOptions), option) << argument;
    }
}

TEST(LongOption, NamesWhatIsWrong)
{
    // A value is refused under the option's full name, even when the option was shortened, as in
    // the next case. An ambiguous or unknown argument is quoted as typed, with its "=2" or "=1".
    EXPECT_EQ(bitlab::whatIsWrongWith("--help=yes", kOptions), "option '--help' doesn't allow an argument");
    EXPECT_EQ(bitlab::whatIsWrongWith("--vers=2", kOptions), "option '--version' doesn't allow an argument");
    EXPECT_EQ(bitlab::whatIsWrongWith("--ver=2", kOptions),
              "option '--ver=2' is ambiguous; possibilities: '--version' '--verbose'");
    EXPECT_EQ(bitlab::whatIsWrongWith("--x=1", kOptions), "unrecognized option '--x=1'");
    // Only the offending letter is named, not the whole group.
    EXPECT_EQ(bitlab::whatIsWrongWith("-vh", kOptions), "invalid option -- 'v'");
    EXPECT_EQ(bitlab::whatIsWrongWith("--ver", kOptions),
              "option '--ver' is ambiguous; possibilities: '--version' '--verbose'");
    EXPECT_EQ(bitlab::whatIsWrongWith("--x", kOptions), "unrecognized option '--x'");
    EXPECT_EQ(bitlab::whatIsWrongWith("-x", kOptions), "invalid option -- 'x'");
    EXPECT_EQ(bitlab::whatIsWrongWith("x", kOptions), "extra operand 'x'");
}

}  // namespace
