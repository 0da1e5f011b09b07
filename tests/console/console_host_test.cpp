// The operations' front: which commands it understands, what it returns,
// what it writes itself and what it asks of the backend (here the recorder).
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "console_host.hpp"
#include "recording/recording_host.hpp"

namespace {

using Events = std::vector<std::string>;

// What the recorder noted since the last clearEvents().
Events heard;

// Called first by the tests that check events, since heard outlives each test and would otherwise
// still hold what the one before it noted.
void clearEvents()
{
    heard.clear();
    // The event arrives as a view; emplace_back copies it into a string of its own, so heard does
    // not depend on the recorder's buffer.
    console::recording::listen([](std::string_view event) { heard.emplace_back(event); });
}

// One command and all that may be seen of it; empty events mean that the backend was asked for
// nothing.
struct CommandCase {
    const char* command;
    int status;
    std::string output;
    Events events;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << '"' << c.command << '"';
}

class SystemCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(SystemCommand, StatusOutputAndEffect)
{
    const CommandCase& c = GetParam();
    clearEvents();
    // The capture ends before the first check, so a failure's message is not swallowed with the
    // command's output.
    testing::internal::CaptureStdout();
    const int status = console::system(c.command);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(heard, c.events);
}

// Must stay above kCommands, which copies it: within one source file such objects are initialized
// in order of definition.
const std::string kPauseText = "Press any key to continue . . . \n";

// The command word matches in any case and color's digits are noted in capitals (ec gives EC), but
// two equal digits, as in 77, are refused. A title keeps its trailing blank and its raw bytes.
const CommandCase kCommands[] = {
    CommandCase{"pause", 0, kPauseText, {"key"}},
    CommandCase{"PAUSE", 0, kPauseText, {"key"}},
    CommandCase{"Pause", 0, kPauseText, {"key"}},
    CommandCase{"cls", 0, "", {"cls"}},
    CommandCase{"CLS", 0, "", {"cls"}},
    CommandCase{"color FA", 0, "", {"color FA"}},
    CommandCase{"color ec", 0, "", {"color EC"}},
    CommandCase{"color 67", 0, "", {"color 67"}},
    CommandCase{"color 77", 1, "", {}},
    CommandCase{"color 7", 1, "", {}},
    CommandCase{"color 7G", 1, "", {}},
    CommandCase{"color FAB", 1, "", {}},
    CommandCase{"title Hello world ", 0, "", {"title Hello world "}},
    CommandCase{"Title \xcf\xf0\xee", 0, "", {"title \xcf\xf0\xee"}},
    CommandCase{"chcp 1251", 0, "Active code page: 1251\n", {"code page 1251"}},
    CommandCase{"chcp 65001", 1, "", {}},
    CommandCase{"chcp", 1, "", {}},
    CommandCase{"pause now", 1, "", {}},
    CommandCase{"dir", 1, "", {}},
    CommandCase{"rm -rf /tmp/x", 1, "", {}},
    CommandCase{"pause & calc", 1, "", {}},
    CommandCase{"", 1, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Commands, SystemCommand, testing::ValuesIn(kCommands));

TEST(ConsoleOperations, CodePageAndAttributes)
{
    clearEvents();
    EXPECT_EQ(console::SetConsoleOutputCP(1251), 1);
    EXPECT_EQ(console::SetConsoleOutputCP(65001), 0);
    const console::HANDLE h = console::GetStdHandle(console::STD_OUTPUT_HANDLE);
    EXPECT_NE(h, console::INVALID_HANDLE_VALUE);
    EXPECT_EQ(console::GetStdHandle(static_cast<console::DWORD>(-12)), console::INVALID_HANDLE_VALUE);
    EXPECT_EQ(console::SetConsoleTextAttribute(h, 12), 1);
    EXPECT_EQ(console::SetConsoleTextAttribute(console::INVALID_HANDLE_VALUE, 12), 0);
    console::Sleep(100);
    console::_sleep(200);
    // The recorder has no key to give, hence -1, yet the wait itself is noted.
    EXPECT_EQ(console::_getch(), -1);
    // The list is compared whole, so it also proves that the refused code page 65001 and the
    // invalid handle left no event.
    EXPECT_EQ(heard, (Events{"code page 1251", "attribute 12", "sleep 100", "sleep 200", "key"}));
}

TEST(ConsoleOperations, NoCommandProcessorIsAvailable)
{
    EXPECT_EQ(console::system(nullptr), 0);
}

}  // namespace
