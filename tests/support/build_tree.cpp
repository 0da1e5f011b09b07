/*
 * Builds the paths and the program list that tests ask for from the two directories compiled in;
 * the tree and the list are made on first use and kept.
 */
#include "build_tree.hpp"

#include <fstream>

#ifndef BITLAB_BINARY_DIR
#error "BITLAB_BINARY_DIR names the build tree"
#endif
#ifndef BITLAB_SOURCE_DIR
#error "BITLAB_SOURCE_DIR names the sources"
#endif

namespace bitlab::test {

const std::string& buildTree()
{
    static const std::string tree = BITLAB_BINARY_DIR;
    return tree;
}

const std::vector<std::string>& catalogPrograms()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        std::ifstream catalog(std::string(BITLAB_SOURCE_DIR) + "/programs/catalog.tsv");
        for (std::string line; std::getline(catalog, line);) {
            if (!line.empty() && line[0] != '#') {
                // The name ends at the first tab; without one, find gives npos and substr keeps
                // the whole line.
                found.push_back(line.substr(0, line.find('\t')));
            }
        }
        return found;
    }();
    return names;
}

std::string consoleProbePath()
{
    return buildTree() + "/test-tools/console_probe";
}

}  // namespace bitlab::test
