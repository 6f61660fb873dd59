// A program that asks for the user's instance lock, as a second start of the program would:
// it prints "acquired" or "refused". Holding the lock, it keeps it until its standard input
// closes (or it is killed); refused, it ends at once with exit code 3.

#include "platform/posix/FlockSingleInstance.h"

#include <cstdio>

int main()
{
    FlockSingleInstance instance;
    if (!instance.TryAcquire()) {
        std::puts("refused");
        return 3;
    }
    std::puts("acquired");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
