#pragma once
// The symbols that stand for a feed's kind in the message window's header, 16 by 16 pixels on a
// transparent ground: the orange feed symbol for RSS, Atom and RDF documents, a loudspeaker for
// podcasts, and no picture for a document of unknown kind.

#include "feeds/FeedRecords.h"

#include <QImage>

inline constexpr int FeedSymbolSize = 16;

// The symbol of `kind`; a null image for fkUnknown. Drawn at `devicePixelRatio` device pixels to
// one of its 16 (with that ratio set on the image), so that it is sharp on a scaled screen.
QImage FeedSymbol(TFeedKind kind, qreal devicePixelRatio = 1);
