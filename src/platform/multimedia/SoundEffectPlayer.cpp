#include "platform/multimedia/SoundEffectPlayer.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer() = default;

QString SoundEffectPlayer::SoundPath(const QString &soundFile)
{
    const QString path = soundFile == QLatin1String(StandardSound) ? QString::fromLatin1(StandardSoundResource) : soundFile;
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void SoundEffectPlayer::Play(const QString &soundFile)
{
    Stop();
    const QString path = SoundPath(soundFile);
    if (path.isEmpty())
        return;
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path)
                                              : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect->play();
}

void SoundEffectPlayer::Stop()
{
    if (m_effect)
        m_effect->stop();
    m_effect.reset();
}
