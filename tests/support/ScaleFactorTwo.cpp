// Links into a test program whose windows are to be scaled by 2, as on a high-density screen:
// Qt reads QT_SCALE_FACTOR when the application object is made, after static initialisation.

#include <QByteArray>

namespace {

const bool ScaledByTwo = qputenv("QT_SCALE_FACTOR", QByteArrayLiteral("2"));

} // namespace
