// Long options as getopt_long takes them: whole, or shortened while the
// beginning names one option alone.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "conventions.hpp"

namespace {

constexpr std::string_view kOptions[] = {"--help", "--version", "--verbose"};

TEST(LongOption, TakesAUniqueBeginning)
{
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

TEST(LongOption, NamesWhatIsWrong)
{
    EXPECT_EQ(bitlab::whatIsWrongWith("--ver", kOptions),
              "option '--ver' is ambiguous; possibilities: '--version' '--verbose'");
    EXPECT_EQ(bitlab::whatIsWrongWith("--x", kOptions), "unrecognized option '--x'");
    EXPECT_EQ(bitlab::whatIsWrongWith("-x", kOptions), "invalid option -- 'x'");
    EXPECT_EQ(bitlab::whatIsWrongWith("x", kOptions), "extra operand 'x'");
}

}  // namespace
