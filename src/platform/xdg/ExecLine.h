#pragma once
// The Exec line of a desktop entry, read as freedesktop.org desktop entries define it:
// arguments separated by blanks, double quotes around an argument that holds reserved
// characters (inside them \" \` \$ \\ stand for the character), and the field codes: %u %U %f
// %F for the URL, %i for "--icon" and the icon, %c for the name, %k for the file, "%%" for a
// percent sign; the deprecated ones (%d %D %n %N %v %m) are dropped.
//
// The URL always becomes exactly one argument, whatever it holds: nothing is ever handed to a
// shell.

#include "platform/xdg/DesktopEntry.h"

#include <QString>
#include <QStringList>

#include <optional>

// The program and its arguments that open `url` with `entry`; the URL is appended as an argument
// of its own when the line has no field code for it. None when the line is empty or a quote is
// not closed.
std::optional<QStringList> ExecArguments(const TDesktopEntry &entry, const QString &url);

// The program file that `program` names: itself when it holds a "/", otherwise the first
// executable file of that name in the folders of `searchPath` (a PATH value). Empty when there
// is none.
QString FindProgram(const QString &program, const QString &searchPath);
