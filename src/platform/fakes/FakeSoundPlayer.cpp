/*
 * Records each requested sound and keeps it as playing until Stop.
 */
#include "platform/fakes/FakeSoundPlayer.h"

void FakeSoundPlayer::Play(const QString &soundFile)
{
    m_played.append(soundFile);
    m_playing = soundFile;
}
