/*
 * Names each feed kind by its enumerator's spelling; a value that matches no case falls through
 * the switch to "fkUnknown".
 */
#include "feeds/FeedRecords.h"

QString FeedKindName(TFeedKind kind)
{
    switch (kind) {
    case TFeedKind::fkRSS: return QStringLiteral("fkRSS");
    case TFeedKind::fkPodcast: return QStringLiteral("fkPodcast");
    case TFeedKind::fkAtom: return QStringLiteral("fkAtom");
    case TFeedKind::fkRDF: return QStringLiteral("fkRDF");
    case TFeedKind::fkUnknown: return QStringLiteral("fkUnknown");
    }
    return QStringLiteral("fkUnknown");
}
