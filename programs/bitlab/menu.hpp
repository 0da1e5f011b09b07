// The bitlab command's menu on a terminal: the programs numbered, a
// choice by number or name, the program, and the question again.
#pragma once

namespace bitlab {

// Runs the menu until q, an empty line or the end of input: the status of
// the command.
int runMenu();

}  // namespace bitlab
