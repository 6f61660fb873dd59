// The main window's tests run on Qt's offscreen platform, and every test process keeps its
// settings file, cache and styles in a folder of its own.
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

const bool isolated = [] {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    return true;
}();

} // namespace
