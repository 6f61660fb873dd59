/*
 * Prints a TRect for qDebug as its four edges, like TRect(0, 0, 10, 5).
 */
#include "platform/TRect.h"

#include <QDebug>

QDebug operator<<(QDebug debug, const TRect &r)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "TRect(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ')';
    return debug;
}
