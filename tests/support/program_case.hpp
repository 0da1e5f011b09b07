// One row of a program's table: its standard input, the transcript it must
// print (standard output with «event» where each console operation falls)
// and its exit status. Expected texts are written from what the program
// must do, never copied from what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace bitlab::test {

struct ProgramCase {
    std::string label;
    std::string input;
    std::string expected;
    int status = 0;
    // For a row too large to make in every test process before main: its
    // input or transcript made when its own test runs.
    std::string (*makeInput)() = nullptr;
    std::string (*makeExpected)() = nullptr;
};

inline std::string inputOf(const ProgramCase& c)
{
    return c.makeInput != nullptr ? c.makeInput() : c.input;
}

inline std::string expectedOf(const ProgramCase& c)
{
    return c.makeExpected != nullptr ? c.makeExpected() : c.expected;
}

inline void PrintTo(const ProgramCase& c, std::ostream* os)
{
    *os << c.label;
}

// Runs `program` on the row's input and checks every part of the result.
inline void expectCase(const std::string& program, const ProgramCase& c)
{
    const std::string input = inputOf(c);
    const std::string expected = expectedOf(c);
    const RunResult run = runProgram(programPath(program), input);
    ASSERT_FALSE(run.timedOut) << program << " did not end on: " << input.substr(0, 200);
    ASSERT_EQ(run.signal, 0) << program << " was killed by a signal";
    EXPECT_EQ(run.err, "") << "nothing goes to standard error";
    if (checksBytesAlone()) {
        EXPECT_EQ(withoutCarriageReturns(run.out), withoutEvents(expected));
    } else {
        EXPECT_EQ(run.transcript(), expected);
    }
    EXPECT_EQ(run.exitStatus, c.status);
}

// gtest test names from row labels: letters and digits only.
inline std::string caseName(const testing::TestParamInfo<ProgramCase>& info)
{
    std::string name;
    for (const char ch : info.param.label) {
        name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    }
    return name + "_" + std::to_string(info.index);
}

// Every program's table, for the tools that take the same rows elsewhere
// (tests/tables/export_tables.cpp writes them for the web site's tests).
struct ProgramTable {
    std::string program;
    const ProgramCase* rows;
    std::size_t count;
};

inline std::vector<ProgramTable>& programTables()
{
    static std::vector<ProgramTable> tables;
    return tables;
}

inline bool registerTable(const char* program, const ProgramCase* rows, std::size_t count)
{
    programTables().push_back({program, rows, count});
    return true;
}

}  // namespace bitlab::test

// Declares the table-driven test of one program:
//   PROGRAM_CASES(showword, kShowwordCases)
#define PROGRAM_CASES(program, table)                                                                  \
    class program##Cases : public testing::TestWithParam<bitlab::test::ProgramCase> {};                \
    TEST_P(program##Cases, PrintsExactly)                                                              \
    {                                                                                                  \
        bitlab::test::expectCase(#program, GetParam());                                                \
    }                                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Table, program##Cases, testing::ValuesIn(table), bitlab::test::caseName); \
    [[maybe_unused]] const bool program##TableRegistered =                                             \
        bitlab::test::registerTable(#program, table, sizeof(table) / sizeof((table)[0]))
