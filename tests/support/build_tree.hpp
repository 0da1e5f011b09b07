// Where the build tree that the tests belong to lies. Only build_tree.cpp
// is compiled with the path, so that every other test source is the same
// in any checkout (and compiler caches can share it).
#pragma once

#include <string>
#include <vector>

namespace bitlab::test {

// The build tree: bin/, recorded/, test-tools/, test-locales/.
const std::string& buildTree();

// The programs of the catalog (programs/catalog.tsv in the sources), in
// its order: every list of programs that a test checks is checked against
// this one.
const std::vector<std::string>& catalogPrograms();

// The console probe, which performs the console operations named on its
// command line on the real layer.
std::string consoleProbePath();

}  // namespace bitlab::test
