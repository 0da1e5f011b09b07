// Standard input read to its end in blocks of 128 KiB, and nothing else:
// the least any program that reads a list must spend.
#include <unistd.h>

#include <cstdio>

int main()
{
    static char buffer[1 << 17];
    long long total = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        total += got;
    }
    std::printf("%lld\n", total);
    return 0;
}
