// peak_memory COMMAND [ARGS...]: runs the command with this process's
// standard streams and prints its peak resident memory in KiB on standard
// error. Being small itself, it does not lend the command the high-water
// mark of a large parent (Linux keeps that across fork and exec).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        static_cast<void>(std::fprintf(stderr, "usage: peak_memory COMMAND [ARGS...]\n"));
        return 2;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage{};
    ::wait4(child, &status, 0, &usage);
    static_cast<void>(std::fprintf(stderr, "%ld\n", usage.ru_maxrss));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
