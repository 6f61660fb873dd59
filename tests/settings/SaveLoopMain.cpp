// settings_save_loop INI KEYFILE: saves the two sets of SaveLoopSets.h in turn, for ever,
// printing "ready" once and then the number of each completed save.

#include "SaveLoopSets.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const SettingsStore store(QString::fromLocal8Bit(argv[1]), settingstest::KeyFileProtector(QString::fromLocal8Bit(argv[2])));
    settingstest::SavedSet sets[] = {settingstest::MakeSavedSet(false), settingstest::MakeSavedSet(true)};
    std::printf("ready\n");
    std::fflush(stdout);
    for (long saves = 1;; ++saves) {
        settingstest::SavedSet &set = sets[saves % 2];
        if (!store.Save(set.settings, set.subscriptions))
            return 1;
        std::printf("%ld\n", saves);
        std::fflush(stdout);
    }
}
