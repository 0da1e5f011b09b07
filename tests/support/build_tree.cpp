/*
 * Keeps the compiled-in path of the build tree and builds the console probe's path from it.
 */
#include "build_tree.hpp"

#ifndef BITLAB_BINARY_DIR
#error "BITLAB_BINARY_DIR names the build tree"
#endif

namespace bitlab::test {

const std::string& buildTree()
{
    static const std::string tree = BITLAB_BINARY_DIR;
    return tree;
}

std::string consoleProbePath()
{
    return buildTree() + "/test-tools/console_probe";
}

}  // namespace bitlab::test
