// bitlab: the suite's own command. Alone or with --help it lists the
// twenty programs; `bitlab NAME [ARGS]` starts one of them, found beside
// this command or in the folder the suite was installed to, replacing this
// process (on Windows, starting it and waiting for it); never through a
// shell. `bitlab --site` says where the web site is installed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bitlab_catalog.hpp"
#include "conventions.hpp"
#include "exit_status.hpp"

#if defined(_WIN32)
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

using bitlab::kExitUsage;
constexpr int kExitCannotStart = 126;

#if defined(_WIN32)
constexpr std::string_view kSuffix = ".exe";
constexpr char kSeparator = '\\';
#else
constexpr std::string_view kSuffix = "";
constexpr char kSeparator = '/';
#endif

std::string helpText()
{
    return "Usage: bitlab [OPTION]... [PROGRAM [ARGS]...]\n" +
           bitlab::wrapped("Starts one of bitlab's twenty programs, which teach bit-level work on integers and "
                           "characters in a terminal, or lists them. A program also starts by its own name, and "
                           "answers --help and --version; Ctrl+C stops it.") +
           "\n"
           "  -h, --help     display this help and exit\n"
           "      --version  output version information and exit\n"
           "      --site     print the folder of the installed web site (open its\n"
           "                 index.html in a browser) and exit\n"
           "\n"
           "Programs:\n" +
           std::string(bitlab::kProgramList) +
           "\n"
           "Full documentation: man bitlab\n";
}

bool isFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// The folder of this command, from the system; "" when it does not say.
std::string ownFolder()
{
#if defined(_WIN32)
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string self = length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
#else
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    std::string self = length > 0 && static_cast<std::size_t>(length) < sizeof path ? std::string(path, static_cast<std::size_t>(length)) : std::string();
#endif
    const auto slash = self.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : self.substr(0, slash);
}

bool isProgram(const std::string& path)
{
#if defined(_WIN32)
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
#else
    return ::access(path.c_str(), X_OK) == 0;
#endif
}

// Where the web site is installed, when it is: beside this command's own
// folder as the install lays it out (a package may be packed for another
// prefix than the build's, and an installed tree may be moved), else in the
// folder the build was configured to install to.
int printSite()
{
    const std::string self = ownFolder();
    const std::string besideSelf =
        self.empty() ? std::string() : (std::filesystem::path(self) / bitlab::kSiteFromBinDir).lexically_normal().string();
    const std::string configured(bitlab::kInstalledSiteDir);
    for (const std::string& folder : {besideSelf, configured}) {
        if (!folder.empty() && isFile(folder + kSeparator + "index.html")) {
            bitlab::answer("bitlab", folder + "\n", 0);
        }
    }
    const std::string looked = besideSelf.empty() || besideSelf == configured ? configured : besideSelf + " or " + configured;
    std::fprintf(stderr, "bitlab: the web site is not installed in %s\n", looked.c_str());
    return 1;
}

// The program's file beside this command, else in the installed folder.
std::string locate(std::string_view name)
{
    for (const std::string& folder : {ownFolder(), std::string(bitlab::kInstalledBinDir)}) {
        if (folder.empty()) {
            continue;
        }
        const std::string path = folder + kSeparator + std::string(name) + std::string(kSuffix);
        if (isProgram(path)) {
            return path;
        }
    }
    return "";
}

int start(const std::string& path, char** arguments)
{
    std::fflush(nullptr);
#if defined(_WIN32)
    const intptr_t status = _spawnv(_P_WAIT, path.c_str(), arguments);
    if (status != -1) {
        return static_cast<int>(status);
    }
#else
    ::execv(path.c_str(), arguments);
#endif
    std::fprintf(stderr, "bitlab: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
    return kExitCannotStart;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        bitlab::answer("bitlab", helpText(), 0);
    }
    const std::string_view first = argv[1];
    const bool option = first.size() > 1 && first[0] == '-';
    if (option && argc > 2) {
        bitlab::refuse("bitlab", bitlab::whatIsWrongWith(argv[2]));
    }
    if (first == "--help" || first == "-h") {
        bitlab::answer("bitlab", helpText(), 0);
    }
    if (first == "--version") {
        bitlab::answer("bitlab", "bitlab " + std::string(bitlab::kVersion) + "\n", 0);
    }
    if (first == "--site") {
        return printSite();
    }
    if (option) {
        bitlab::refuse("bitlab", bitlab::whatIsWrongWith(first));
    }
    if (bitlab::findProgram(first) == nullptr) {
        std::fprintf(stderr, "bitlab: no such program: %s\nTry 'bitlab --help' for the list of programs.\n", argv[1]);
        return kExitUsage;
    }
    const std::string path = locate(first);
    if (path.empty()) {
        std::fprintf(stderr, "bitlab: %s is not installed beside bitlab or in %s\n", argv[1],
                     std::string(bitlab::kInstalledBinDir).c_str());
        return kExitCannotStart;
    }
    return start(path, argv + 1);
}
