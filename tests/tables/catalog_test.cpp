// Every program of the catalog has its table of cases, and every table is
// of a program the catalog holds: a program added to the catalog without
// its table fails here, by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/build_tree.hpp"
#include "support/program_case.hpp"

namespace {

// padcipher's pad is random: its tests check what every pad gives
// (text_packing_test.cpp) instead of a table of exact bytes.
const std::vector<std::string> kTestedWithoutATable = {"padcipher"};

TEST(Catalog, EveryProgramHasATableOfCasesAndEveryTableAProgram)
{
    std::vector<std::string> tabled = kTestedWithoutATable;
    for (const bitlab::test::ProgramTable& table : bitlab::test::programTables()) {
        tabled.push_back(table.program);
    }
    const std::vector<std::string>& catalog = bitlab::test::catalogPrograms();
    ASSERT_FALSE(catalog.empty()) << "programs/catalog.tsv was not read";
    for (const std::string& name : catalog) {
        EXPECT_NE(std::find(tabled.begin(), tabled.end(), name), tabled.end())
            << name << " has no table of cases (PROGRAM_CASES in tests/tables/)";
    }
    for (const std::string& name : tabled) {
        EXPECT_NE(std::find(catalog.begin(), catalog.end(), name), catalog.end())
            << "the table of " << name << " is of no program in programs/catalog.tsv";
    }
}

}  // namespace
