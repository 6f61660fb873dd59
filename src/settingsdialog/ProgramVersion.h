#pragma once
// The version of this build, as the page "Über" shows it.

#include <QString>

// The first three numbers of the program's version, "2.0.0".
QString ProgramVersion();
// The build's number: the commit count of the source tree it was built from, or what the build
// was told (0 when nothing could tell it).
int ProgramBuildNumber();
// "2.0.0 (Build: 412)".
QString ProgramVersionText();
