/*
 * Grabs parts of a compositor's screen with grim and judges the pictures, waits for the item
 * window to settle, and points a scratch profile at the compositor. Grab and KeepScreen both run
 * grim through Tool. Grab writes its picture into the session's runtime folder, and QImage loads
 * it from there. ShowsBar combines DistinctColours and WhitePixels, while UnevenPixelBlocks looks
 * for the 2 × 2 blocks that enlarging leaves. The item-window wait reads X window geometry through
 * FindWindow and ClientRect.
 */
#include "CompositorScreen.h"

#include "DesktopTools.h"
#include "ScratchProfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <set>

namespace e2e {

QString SessionRuntimeFile(const QString &name)
{
    // When XDG_RUNTIME_DIR is unset, QDir of an empty path is the current folder, so the file
    // lands there.
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name);
}

QImage Grab(const QRect &rect)
{
    const QString file = SessionRuntimeFile(QStringLiteral("shot.png"));
    // Removing the last shot first means a failed grim leaves no file, so QImage comes back null
    // instead of showing an older picture.
    QFile::remove(file);
    // This is grim's "x,y wxh" form; for example QRect(0, 0, 1920, 50) becomes "0,0 1920x50".
    const QString geometry =
        QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    Tool(QStringLiteral("grim"), {QStringLiteral("-g"), geometry, file});
    return QImage(file);
}

void KeepScreen(const QString &name)
{
    // An unset variable and an empty one are treated alike, and nothing is written.
    if (const QString keep = qEnvironmentVariable("STRANDLINE_SHOTS_DIR"); !keep.isEmpty())
        Tool(QStringLiteral("grim"), {QDir(keep).filePath(name + QStringLiteral(".png"))});
}

int DistinctColours(const QImage &image)
{
    // Each distinct QRgb, alpha included, is kept once, so the size is the number of colours.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

qint64 WhitePixels(const QImage &image)
{
    qint64 white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The bool adds 0 or 1, and a pixel counts only when all three channels exceed 250.
            white += qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250;
        }
    return white;
}

bool ShowsBar(const QImage &image)
{
    // For a 1920 × 50 grab (96000 pixels), fewer than 4800 white pixels (5 %) and more than 20
    // colours are needed; the product is taken in qint64.
    return !image.isNull() && DistinctColours(image) > 20
        && WhitePixels(image) * 20 < qint64(image.width()) * image.height();
}

int UnevenPixelBlocks(const QImage &image)
{
    int uneven = 0;
    // Blocks start at even coordinates only, and an odd last row or column is skipped, so a 5 × 5
    // picture has 4 blocks.
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb pixel = image.pixel(x, y);
            // A block counts once, however many of its pixels differ from its top-left one.
            uneven += image.pixel(x + 1, y) != pixel || image.pixel(x, y + 1) != pixel || image.pixel(x + 1, y + 1) != pixel;
        }
    return uneven;
}

bool ItemWindowCentredAt(int top, int outputWidth, QRect &placed)
{
    // Cleared first so that a window that never appears leaves an empty rectangle.
    placed = QRect();
    QString window;
    // Finding the window uses WaitFor's default bound, while the placement check below gets 5 s.
    if (!WaitFor([&] {
            window = FindWindow(QStringLiteral("frmMessage"));
            return !window.isEmpty() && ClientRect(window).isValid();
        }))
        return false;
    return WaitFor([&] {
        placed = ClientRect(window);
        // Centred means left = (outputWidth - width) / 2, rounded down; for example 1920 wide and
        // 500 wide gives 710.
        return placed.top() == top && placed.left() == (outputWidth - placed.width()) / 2;
    }, 5000);
}

bool UseDemoProfileInWaylandSession(ScratchProfile &profile)
{
    if (!profile.IsValid())
        return false;
    QProcess demo;
    demo.start(QStringLiteral(STRANDLINE_SOURCE_DIR "/scripts/demo-profile.sh"),
               {QDir(profile.Folder()).filePath(QStringLiteral("config"))});
    // On a time-out or a non-zero exit the profile's environment is left as it was.
    if (!demo.waitForFinished(10000) || demo.exitCode() != 0)
        return false;
    // The profile has a runtime folder of its own; the compositor's socket is named in full.
    profile.SetEnvironment(QStringLiteral("WAYLAND_DISPLAY"), SessionRuntimeFile(qEnvironmentVariable("WAYLAND_DISPLAY")));
    profile.SetEnvironment(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    return true;
}

} // namespace e2e
