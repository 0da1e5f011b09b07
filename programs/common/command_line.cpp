// The conventions of command-line programs, before main: --help and
// --version answer and end the program; any other argument gets a usage
// line on standard error and status 2. Started without arguments, as the
// programs are meant to be, nothing happens here.
//
// Compiled into each program with BITLAB_PROGRAM_NAME set to its name, so
// that the programs' own sources stay as they are. It runs before main as
// the console layer's start-up does, in either order: it writes only plain
// ASCII through standard output and ends with exit, which gives back
// whatever the layer took.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bitlab_catalog.hpp"
#include "exit_status.hpp"

#if defined(_WIN32)
#include <stdlib.h>  // __argc, __argv
#endif

#ifndef BITLAB_PROGRAM_NAME
#error "BITLAB_PROGRAM_NAME names the program"
#endif

namespace {

// Writes `text` to standard output and ends with `status`, or with 74 and
// a line on standard error when it cannot be written.
[[noreturn]] void answer(const std::string& text, int status)
{
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the output: %s\n", BITLAB_PROGRAM_NAME, std::strerror(errno));
        std::exit(bitlab::kExitOutputFailed);
    }
    std::exit(status);
}

std::string helpText(const bitlab::CatalogEntry& program)
{
    const std::string name(program.name);
    return name + " (bitlab) shows " + std::string(program.summary) + ".\n" +
           "Input: " + std::string(program.input) + ".\n"
           "Start it without arguments in a terminal and answer its prompts; key\n"
           "presses are read from the terminal itself.\n"
           "Exit status: " + std::string(program.status) + ".\n" +
           "Options: --help (this text), --version.\n"
           "The other programs: bitlab --help.\n";
}

void takeArguments(int argc, char** argv)
{
    if (argc <= 1) {
        return;
    }
    const bitlab::CatalogEntry* program = bitlab::findProgram(BITLAB_PROGRAM_NAME);
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help" && program != nullptr) {
        answer(helpText(*program), 0);
    }
    if (argc == 2 && argument == "--version") {
        answer(std::string(BITLAB_PROGRAM_NAME) + " (bitlab) " + std::string(bitlab::kVersion) + "\n", 0);
    }
    std::fprintf(stderr, "usage: %s [--help | --version]   (started without arguments it runs)\n", BITLAB_PROGRAM_NAME);
    std::exit(bitlab::kExitUsage);
}

#if defined(_WIN32)
// The C runtime has the arguments before any static object is made.
struct ArgumentsBeforeMain {
    ArgumentsBeforeMain() { takeArguments(__argc, __argv); }
};
const ArgumentsBeforeMain argumentsBeforeMain;
#elif defined(__ELF__)
// The C library calls the functions of .init_array with main's arguments.
void takeArgumentsAtStart(int argc, char** argv, char**)
{
    takeArguments(argc, argv);
}
[[gnu::section(".init_array"), gnu::used]] void (*const argumentsAtStart)(int, char**, char**) = takeArgumentsAtStart;
#endif

}  // namespace
