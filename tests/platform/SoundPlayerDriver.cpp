// Drives a SoundEffectPlayer from its standard input, one command a line, so that a test can
// run the player against an audio server of its own in a process of its own:
//   resource <file.rcc>   registers a resource file (":/NotifySND")
//   play <sound setting>  plays ("Standard" or a WAVE file)
//   stop                  stops
// Every command is answered with "done" once the player has returned. The program ends when its
// input closes.

#include "platform/multimedia/SoundEffectPlayer.h"

#include <QCoreApplication>
#include <QResource>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SoundEffectPlayer player;
    QSocketNotifier input(0, QSocketNotifier::Read);
    const auto handle = [&](const QString &command) {
        const QString argument = command.section(u' ', 1);
        if (command.startsWith(QLatin1String("resource ")))
            QResource::registerResource(argument);
        else if (command.startsWith(QLatin1String("play ")))
            player.Play(argument);
        else if (command == QLatin1String("stop"))
            player.Stop();
        std::puts("done");
        std::fflush(stdout);
    };
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        do {
            if (!std::getline(std::cin, line)) {
                input.setEnabled(false);
                player.Stop();
                app.quit();
                return;
            }
            handle(QString::fromStdString(line));
        } while (std::cin.rdbuf()->in_avail() > 0);
    });
    return app.exec();
}
