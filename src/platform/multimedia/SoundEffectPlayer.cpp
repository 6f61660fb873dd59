/*
 * Plays each sound through its own QSoundEffect. Stop hands the previous effect to Retire, which
 * parks it in the shared m_loading set until its sample leaves the Loading state. The destructor
 * waits for that set to drain.
 */
#include "platform/multimedia/SoundEffectPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int LoadingWaitAtEndMs = 3000;

} // namespace

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    Stop();
    WaitForLoadingEffects();
}

void SoundEffectPlayer::WaitForLoadingEffects()
{
    // Without an application object, no event loop can deliver the status changes.
    if (m_loading->isEmpty() || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer poll;
    // Polled every 10 ms, and the deadline ends the wait after at most 3000 ms even if samples are
    // still loading.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_loading->isEmpty())
            loop.quit();
    });
    deadline.start(LoadingWaitAtEndMs);
    poll.start(10);
    loop.exec();
}

void SoundEffectPlayer::Retire(std::unique_ptr<QSoundEffect> effect)
{
    if (effect->status() != QSoundEffect::Loading)
        return;
    QSoundEffect *loading = effect.release();
    m_loading->insert(loading);
    // The lambda holds the set through a shared pointer, so the set stays valid even after the
    // player is gone.
    QObject::connect(loading, &QSoundEffect::statusChanged, loading, [loading, set = m_loading] {
        if (loading->status() == QSoundEffect::Loading)
            return;
        set->remove(loading);
        loading->deleteLater();
    });
}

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
    // A resource path such as :/x.wav becomes the URL qrc:/x.wav; other files become absolute file
    // URLs.
    m_effect->setSource(path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path)
                                              : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    m_effect->play();
}

void SoundEffectPlayer::Stop()
{
    if (!m_effect)
        return;
    m_effect->stop();
    Retire(std::move(m_effect));
}
