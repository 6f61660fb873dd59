#pragma once
// What the tests of the program under a Wayland compositor (sway, phoc) share: the session's
// runtime folder, the screen as grim takes it, what a picture of it shows, and the demo profile
// set up to reach the compositor.

#include <QImage>
#include <QRect>
#include <QString>

class ScratchProfile;

namespace e2e {

// A file in the session's runtime folder.
QString SessionRuntimeFile(const QString &name);
// What the screen shows in `rect` (layout coordinates) now, at the outputs' pixels.
QImage Grab(const QRect &rect);
// The whole screen under `name` in the folder STRANDLINE_SHOTS_DIR names, for a person to look at
// (nothing when it names none).
void KeepScreen(const QString &name);

int DistinctColours(const QImage &image);
qint64 WhitePixels(const QImage &image);
// True when `image` shows the bar all over: many colours (text on gradients), and hardly a pixel
// of a terminal's white background.
bool ShowsBar(const QImage &image);
// Blocks of 2 × 2 pixels (at even places) whose pixels are not all alike: none in the picture of
// a surface drawn at half the screen's pixels and enlarged.
int UnevenPixelBlocks(const QImage &image);

// Waits for the program's item window, then for it to stand centred on an output `outputWidth`
// wide at the origin with its top at `top` (right below a bar docked at the top); false when it
// does not. `placed` is where the item window was last seen (empty when there was none).
bool ItemWindowCentredAt(int top, int outputWidth, QRect &placed);

// The demo profile (three local feeds on two bands, the bar docked at the top, 50 high) in
// `profile`, which reaches the session's compositor as a Wayland session's program does; false
// when the profile could not be written.
bool UseDemoProfileInWaylandSession(ScratchProfile &profile);

} // namespace e2e
