/*
 * Builds the program's file locations. Cache and styles sit under one folder in the user's data
 * location, the settings file sits in the user's config location, and the program's own folder
 * comes from the running executable. Folder paths end in a slash, so callers append file names
 * directly.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

QString appDataRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Oberlinn/Strandline/2.0/");
}

} // namespace

QString CachePath()
{
    return appDataRoot() + QStringLiteral("Cache/");
}

QString StylesPath()
{
    return appDataRoot() + QStringLiteral("Styles/");
}

QString ProgramPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString SettingsFilePath()
{
    // A file path, so unlike the folder paths it has no trailing slash.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Oberlinn/Strandline/2.0.ini");
}
