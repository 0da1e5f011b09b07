// bitlab: the suite's own command. With --help it lists the
// programs; alone, on a terminal, it offers them as a numbered menu
// (menu.cpp), starts the one chosen and comes back to the menu when it
// ends (in a pipe or a script it prints the list, as --help does). `bitlab
// NAME [ARGS]` starts one of them, found beside this command or in the
// folder the suite was installed to, replacing this process (on Windows,
// starting it with its arguments quoted whole and waiting for it); never
// through a shell. `bitlab --site` says where the web site is: installed,
// or built from the sources beside this command's build. What differs
// from one system to another is in system_posix.cpp and system_windows.cpp.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bitlab_catalog.hpp"
#include "conventions.hpp"
#include "exit_status.hpp"
#include "menu.hpp"
#include "messages.hpp"
#include "places.hpp"
#include "system.hpp"

namespace {

constexpr std::string_view kOptions[] = {"--help", "--version", "--site"};

// bitlab's --help, in the user's language, filled to 79 columns.
std::string helpText()
{
    using console::filledIn;
    using console::translated;
    const bool bulgarian = console::messagesLanguage() == console::Language::bulgarian;
    const std::string text =
        filledIn(translated("Usage: bitlab [OPTION]... [PROGRAM [ARGS]...]\n"
                            "Starts one of bitlab's %s programs, which teach bit-level work on integers and "
                            "characters in a terminal, or lists them. A program also starts by its own name, and "
                            "answers --help and --version; Ctrl+C stops it.\n"),
                 {bulgarian ? std::to_string(bitlab::kProgramCount) : std::string(bitlab::kProgramCountWord)}) +
        "\n" +
        std::string(translated(
            "Without a PROGRAM, on a terminal, bitlab shows the programs as a numbered menu, starts the one chosen "
            "by its number or name, and asks again when it ends (? shows the menu again); q, an empty line or "
            "Ctrl+D leaves. Elsewhere (a pipe, a script) it prints this help. After --, the next argument is the "
            "program and the rest are its own. A long option may be shortened while it stays unique (--vers).\n")) +
        "\n" +
        std::string(translated("  -h, --help     display this help and exit\n"
                               "      --version  output version information and exit\n"
                               "      --site     print the folder of the installed web site (open its\n"
                               "                 index.html in a browser) and exit\n")) +
        "\n" + std::string(translated("Programs:\n")) +
        std::string(bulgarian ? bitlab::kProgramListBg : bitlab::kProgramList) + "\n" +
        std::string(bulgarian ? bitlab::kBeyondAsciiBg : bitlab::kBeyondAscii) + "\n" +
        std::string(translated(
            "Exit status: with a PROGRAM, that program's status; 0 after the list, the menu, the version or the "
            "site's folder; 1 when the site is not installed; 2 for an option or a name that is not one of the "
            "programs (a line on standard error says which); 126 when the program cannot be started.\n")) +
        "\n" + std::string(translated("Full documentation: man bitlab\n"));
    return bitlab::filled(text);
}

// A line (or more) on standard error, UTF-8, after what came before it.
void sayOnStandardError(const std::string& text)
{
    static_cast<void>(std::fflush(stdout));
    // Standard error has nowhere to report its own failure.
    static_cast<void>(console::writeForUser(2, text));
}

int printSite()
{
    std::string looked;
    const std::string folder = bitlab::siteFolder(looked);
    if (!folder.empty()) {
        bitlab::answer("bitlab", folder + "\n", 0);
    }
    sayOnStandardError(
        console::filledIn(console::translated("bitlab: the web site is not installed in %s\n"
                                              "To build it from the sources (with Emscripten), in their folder:\n"
                                              "  cmake --preset web && cmake --build --preset web\n"),
                          {looked}));
    return 1;
}

// No program named: the menu on a terminal, the list elsewhere.
int withoutProgram()
{
    if (bitlab::sys::onATerminal()) {
        return bitlab::runMenu();
    }
    bitlab::answer("bitlab", helpText(), 0);
}

// Starts the program the arguments name from `at` on, with the arguments
// after its name.
int startNamed(const std::vector<std::string>& arguments, std::size_t at)
{
    const std::string& name = arguments[at];
    if (bitlab::findProgram(name) == nullptr) {
        sayOnStandardError(console::filledIn(
            console::translated("bitlab: no such program: %s\nTry 'bitlab --help' for the list of programs.\n"),
            {name}));
        return bitlab::kExitUsage;
    }
    const std::string path = bitlab::locate(name);
    if (path.empty()) {
        sayOnStandardError(
            console::filledIn(console::translated("bitlab: %s is not installed beside bitlab or in %s\n"),
                              {name, bitlab::kInstalledBinDir}));
        return bitlab::sys::kExitCannotStart;
    }
    // Before the program's output, so that ours does not come after it; a
    // failure here leaves nothing to do but start the program all the same.
    static_cast<void>(std::fflush(nullptr));
    return bitlab::sys::startInstead(
        path, std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end()));
}

}  // namespace

// An exception here can only be std::bad_alloc, which ends the command as
// it should.
int main(int argc, char** argv)  // NOLINT(bugprone-exception-escape)
{
    const std::vector<std::string> arguments = bitlab::sys::ownArguments(argc, argv);
    std::size_t at = 1;  // the program's name, after bitlab's own option or "--"
    if (arguments.size() > 1 && arguments[1] == "--") {
        at = 2;
    } else if (arguments.size() > 1 && arguments[1].size() > 1 && arguments[1][0] == '-') {
        // The first option decides, as GNU's tools take them: --help and
        // --version answer whatever follows; --site takes nothing after it.
        const std::string& given = arguments[1];
        const std::string_view option = bitlab::optionOf(given, kOptions);
        if (option == "--help") {
            bitlab::answer("bitlab", helpText(), 0);
        }
        if (option == "--version") {
            bitlab::answer("bitlab", "bitlab " + std::string(bitlab::kVersion) + "\n", 0);
        }
        if (option == "--site") {
            if (arguments.size() > 2) {
                bitlab::refuse("bitlab", bitlab::extraOperand(arguments[2]));
            }
            return printSite();
        }
        bitlab::refuse("bitlab", bitlab::whatIsWrongWith(given, kOptions));
    }
    if (at >= arguments.size()) {
        return withoutProgram();
    }
    return startNamed(arguments, at);
}
