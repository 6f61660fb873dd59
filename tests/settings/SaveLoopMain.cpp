// settings_save_loop INI KEYFILE: saves the two sets of SaveLoopSets.h in turn, for ever,
// printing "ready" once and then the number of each completed save.
//
// settings_save_loop --once INI KEYFILE [PASSWORD]: one run of the program as far as the proxy
// password goes, its key in the keyring when a session bus is there, else in KEYFILE: loads the
// settings and prints "loaded:" with the proxy password in base64; sets PASSWORD when given;
// saves and prints "saved:" with the save's Written and PasswordNotSaved flags (1 or 0).

#include "SaveLoopSets.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int runOnce(const QStringList &arguments)
{
    SecretProtector::Options options = SecretProtector::DefaultOptions();
    options.keyFilePath = arguments.at(1);
    options.keyringTimeoutMs = 20000;
    const SettingsStore store(arguments.at(0), SecretProtector(options));
    TSettings settings = settingstest::Defaults();
    TSubscriptions subscriptions;
    store.Load(settings, settingstest::Defaults(), subscriptions);
    std::printf("loaded:%s\n", settings.ProxyPassword.toUtf8().toBase64().constData());
    if (arguments.size() > 2)
        settings.ProxyPassword = arguments.at(2);
    const TSaveResult saved = store.Save(settings, subscriptions);
    std::printf("saved:%d:%d\n", int(saved.Written), int(saved.PasswordNotSaved));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() >= 3 && arguments.first() == QStringLiteral("--once"))
        return runOnce(arguments.mid(1));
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
