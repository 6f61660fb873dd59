#pragma once
// FakeSoundPlayer: a sound player for tests of the program. It plays nothing and records what it
// was asked: every Play with its sound setting, and every Stop.

#include "platform/SoundPlayer.h"

#include <QStringList>

class FakeSoundPlayer : public SoundPlayer {
public:
    void Play(const QString &soundFile) override;
    void Stop() override { ++m_stops; m_playing.clear(); }

    // The sound settings of every Play, in order.
    const QStringList &Played() const { return m_played; }
    // The sound setting of the last Play, "" once it was stopped or before the first.
    const QString &Playing() const { return m_playing; }
    int StopCount() const { return m_stops; }
    void Clear() { m_played.clear(); m_playing.clear(); m_stops = 0; }

private:
    QStringList m_played;
    QString m_playing;
    int m_stops = 0;
};
