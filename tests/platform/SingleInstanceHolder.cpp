// A program that asks for the user's instance lock, as a second start of the program would:
// it prints "acquired" or "refused". Holding the lock, it keeps it until its standard input
// closes (or it is killed); refused, it ends at once with exit code 3, after handing its
// argument, when it has one, to the holder ("refused, handed over" or "refused, not handed over").

#include "platform/posix/FlockSingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FlockSingleInstance instance;
    if (!instance.TryAcquire()) {
        if (argc > 1)
            std::puts(instance.SendToHolder(QByteArray(argv[1])) ? "refused, handed over" : "refused, not handed over");
        else
            std::puts("refused");
        return 3;
    }
    std::puts("acquired");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
