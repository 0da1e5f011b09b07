// A test tool on the real console layer: performs the operations named by
// its arguments, in order, so that the tests can watch each one's effect on
// a pseudo-terminal.
//   text:BYTES    write BYTES (\xNN escapes) through std::cout
//   printf:BYTES  the same through printf
//   system:CMD    console::system(CMD)
//   cp:N          SetConsoleOutputCP(N)
//   attr:N        SetConsoleTextAttribute on standard output
//   sleep:MS      Sleep(MS)
//   busy:MS       runs for MS milliseconds without waiting (a program
//                 that computes or prints)
//   getch         _getch, then "key:CODE\n"
//   wait-key      _getch, writing nothing
//   readchar      std::cin >> char, then "char:CODE\n"
//   readline      std::getline from std::cin, then "line:TEXT\n"
//   writes        "writes:N\n" on standard error: the write calls the
//                 process has made so far (/proc/self/io's syscw)
//   abort         std::abort(), as a defect would end the program
//   hold-give-back  the next key wait, once its key is read, pauses between
//                 the two steps of leaving its key mode: "holding" on
//                 standard error, then until a signal is pending (10 s at
//                 most), so that a test can send one at that very moment
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "console_host.hpp"

namespace {

volatile sig_atomic_t holdGiveBack = 0;

bool signalPending()
{
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        if (sigismember(&pending, signalNumber) == 1) {
            return true;
        }
    }
    return false;
}

std::string decoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (text.compare(i, 2, "\\n") == 0 || text.compare(i, 2, "\\t") == 0) {
            out += text[i + 1] == 'n' ? '\n' : '\t';
            i += 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

void perform(const std::string& step)
{
    const auto colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : decoded(step.substr(colon + 1));
    if (verb == "text") {
        std::cout << argument;
    } else if (verb == "printf") {
        static_cast<void>(std::fwrite(argument.data(), 1, argument.size(), stdout));
    } else if (verb == "system") {
        console::system(argument.c_str());
    } else if (verb == "cp") {
        console::SetConsoleOutputCP(static_cast<console::UINT>(std::stoul(argument)));
    } else if (verb == "attr") {
        console::SetConsoleTextAttribute(console::GetStdHandle(console::STD_OUTPUT_HANDLE),
                                         static_cast<console::WORD>(std::stoul(argument)));
    } else if (verb == "sleep") {
        console::Sleep(static_cast<console::DWORD>(std::stoul(argument)));
    } else if (verb == "busy") {
        struct timespec start{};
        struct timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        const long wanted = std::stol(argument);
        do {
            ::clock_gettime(CLOCK_MONOTONIC, &now);
        } while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < wanted);
    } else if (verb == "getch") {
        const int key = console::_getch();
        std::cout << "key:" << key << std::endl;
    } else if (verb == "wait-key") {
        console::_getch();
    } else if (verb == "hold-give-back") {
        holdGiveBack = 1;
    } else if (verb == "abort") {
        std::abort();
    } else if (verb == "readchar") {
        char c = 0;
        std::cin >> c;
        std::cout << "char:" << static_cast<int>(static_cast<unsigned char>(c)) << std::endl;
    } else if (verb == "writes") {
        std::ifstream io("/proc/self/io");
        std::string name;
        long long count = -1;
        while (io >> name && name != "syscw:") {
        }
        io >> count;
        std::cerr << "writes:" << count << std::endl;
    } else if (verb == "readline") {
        std::string line;
        std::getline(std::cin, line);
        std::cout << "line:" << line << std::endl;
    }
}

}  // namespace

// The layer calls this between the two steps of leaving a key mode. A
// signal sent meanwhile must wait until both are done: if it did not, it
// would end or stop the probe here, in the middle.
extern "C" void bitlab_test_inside_key_mode_give_back()
{
    if (holdGiveBack == 0) {
        return;
    }
    holdGiveBack = 0;
    constexpr char kHolding[] = "holding\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kHolding, sizeof kHolding - 1);
    for (int waited = 0; waited < 10000 && !signalPending(); ++waited) {
        struct timespec millisecond = {0, 1000000};
        ::nanosleep(&millisecond, nullptr);
    }
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        perform(argv[i]);
    }
    return 0;
}
