// The conventions of command-line programs, before main: --help (or -h)
// and --version answer and end the program; "--" ends the options, and the
// programs take no operands after it; any other argument is named on
// standard error with a pointer to --help, and status 2. Started without
// arguments, as the programs are meant to be, nothing happens here.
//
// Compiled into each program with BITLAB_PROGRAM_NAME set to its name, so
// that the programs' own sources stay as they are. It runs before main as
// the console layer's start-up does, in either order: it writes past the
// layer's code page (console::writeForUser) and ends with exit, which
// gives back whatever the layer took.
#include <string>
#include <string_view>

#include "bitlab_catalog.hpp"
#include "conventions.hpp"
#include "messages.hpp"

#if defined(_WIN32)
#include <stdlib.h>  // __argc, __argv
#endif

#ifndef BITLAB_PROGRAM_NAME
#error "BITLAB_PROGRAM_NAME names the program"
#endif

namespace {

constexpr std::string_view kName = BITLAB_PROGRAM_NAME;
constexpr std::string_view kOptions[] = {"--help", "--version"};

// The program's --help, in the user's language, filled to 79 columns.
std::string help(const bitlab::CatalogEntry& program)
{
    using console::filledIn;
    using console::translated;
    const bool bulgarian = console::messagesLanguage() == console::Language::bulgarian;
    const std::string_view summary = bulgarian ? program.summaryBg : program.summary;
    const std::string_view input = bulgarian ? program.inputBg : program.input;
    const std::string_view statuses = bulgarian ? program.statusesBg : program.statuses;
    const std::string text =
        filledIn(translated("Usage: %s [OPTION]\nShows %s.\n"), {kName, summary}) + "\n" +
        filledIn(program.waitsForKeys
                     ? translated("Started without an option, %1$s runs in the terminal and asks for its input: "
                                  "%2$s. Answers are typed on a line and Enter ends it; where the program waits for "
                                  "a key press, it reads the key from the terminal itself. Ctrl+C stops the "
                                  "program.\n")
                     : translated("Started without an option, %1$s runs in the terminal and asks for its input: "
                                  "%2$s. Answers are typed on a line and Enter ends it. Ctrl+C stops the "
                                  "program.\n"),
                 {kName, input}) +
        "\n" +
        std::string(translated("  -h, --help     display this help and exit\n"
                               "      --version  output version information and exit\n"
                               "A long option may be shortened while it stays unique (--vers).\n")) +
        "\n" + filledIn(translated("Exit status: %s.\n"), {statuses}) + "\n" +
        filledIn(translated("Full documentation: man %s\nThe other programs: bitlab --help\n"), {kName});
    return bitlab::filled(text);
}

// The arguments in order, as GNU's tools take them: the first --help or
// --version (or a unique beginning of one, --vers) answers, whatever
// follows, and the first argument of any other kind is refused. After "--"
// every argument is an operand, and there are none to take.
void takeArguments(int argc, char** argv)
{
    const bitlab::CatalogEntry* program = bitlab::findProgram(kName);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const std::string_view option = bitlab::optionOf(argument, kOptions);
        if (option == "--help" && program != nullptr) {
            bitlab::answer(kName, help(*program), 0);
        }
        if (option == "--version") {
            bitlab::answer(kName, std::string(kName) + " (bitlab) " + std::string(bitlab::kVersion) + "\n", 0);
        }
        if (argument == "--") {
            if (i + 1 < argc) {
                bitlab::refuse(kName, bitlab::extraOperand(argv[i + 1]));
            }
            return;
        }
        bitlab::refuse(kName, bitlab::whatIsWrongWith(argument, kOptions));
    }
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
