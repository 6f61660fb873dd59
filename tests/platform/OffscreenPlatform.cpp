// These tests need no display: the application object is created on Qt's offscreen platform.
#include <QByteArray>
#include <QtGlobal>

namespace {
const bool offscreenPlatform = [] {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return true;
}();
} // namespace
