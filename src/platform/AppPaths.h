#pragma once
// Where the program keeps its files. Every folder path ends with "/".

#include <QString>

// ~/.local/share/Oberlinn/Strandline/2.0/Cache/
QString CachePath();
// ~/.local/share/Oberlinn/Strandline/2.0/Styles/
QString StylesPath();
// The folder of the executable (where Data.rcc and the shipped "Styles" folder live).
QString ProgramPath();
// $XDG_CONFIG_HOME/Oberlinn/Strandline/2.0.ini: the settings and subscriptions.
QString SettingsFilePath();
