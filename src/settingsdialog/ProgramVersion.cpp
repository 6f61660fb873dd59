/*
 * Gives the build's version text and number, both fixed at compile time by macros, and joins them
 * for display.
 */
#include "settingsdialog/ProgramVersion.h"

QString ProgramVersion()
{
    return QStringLiteral(STRANDLINE_VERSION);
}

int ProgramBuildNumber()
{
    return STRANDLINE_BUILD_NUMBER;
}

QString ProgramVersionText()
{
    return QStringLiteral("%1 (Build: %2)").arg(ProgramVersion()).arg(ProgramBuildNumber());
}
