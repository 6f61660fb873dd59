#pragma once
// SoundEffectPlayer: the notification sound through Qt Multimedia's QSoundEffect, which talks to
// the audio server. Each sound gets an effect of its own; the last one is stopped and dropped
// when the next one starts. Without an audio server the effect never reports the end of its
// sound, so nothing here waits for it.

#include "platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;

class SoundEffectPlayer : public SoundPlayer {
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    void Play(const QString &soundFile) override;
    void Stop() override;

    // The file `soundFile` names, or "" for none (StandardSound without the resource, a file
    // that does not exist).
    static QString SoundPath(const QString &soundFile);

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
