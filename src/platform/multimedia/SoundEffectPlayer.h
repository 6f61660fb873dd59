#pragma once
// SoundEffectPlayer: the notification sound through Qt Multimedia's QSoundEffect, which talks to
// the audio server. Each sound gets an effect of its own; the last one is stopped and dropped
// when the next one starts. Without an audio server the effect never reports the end of its
// sound, so nothing here waits for it.
//
// Qt loads an effect's sample on a thread of its global sample cache, and that cache deadlocks
// at program exit while a sample is still loading. A dropped effect is therefore kept until its
// sample has loaded, and the player's end waits for those (a few seconds at most).

#include "platform/SoundPlayer.h"

#include <QSet>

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
    using TLoadingEffects = QSet<QSoundEffect *>;

    // Deletes `effect` now, or once its sample has loaded.
    void Retire(std::unique_ptr<QSoundEffect> effect);
    void WaitForLoadingEffects();

    std::unique_ptr<QSoundEffect> m_effect;
    std::shared_ptr<TLoadingEffects> m_loading = std::make_shared<TLoadingEffects>();
};
