#pragma once
// SoundPlayer: the notification sound. A sound plays in the background; the caller never waits
// for it, and a new sound first stops the one still playing. Without a sound device or audio
// server the player stays silent and still returns at once.
//
// SoundEffectPlayer (multimedia/) plays through Qt Multimedia; FakeSoundPlayer (fakes/) records
// what it was asked to play, for tests of the program.

#include <QString>

// The sound setting's value for the program's own sound, the resource ":/NotifySND".
inline constexpr char StandardSound[] = "Standard";
inline constexpr char StandardSoundResource[] = ":/NotifySND";

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Stops the sound that plays, then starts `soundFile`: StandardSound plays the resource
    // ":/NotifySND" (nothing when the resource library is not loaded), any other value is the
    // path of a WAVE file. A file that is missing or unreadable plays nothing, without a message.
    virtual void Play(const QString &soundFile) = 0;
    // Stops the sound that plays, if any.
    virtual void Stop() = 0;
};
