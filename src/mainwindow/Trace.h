#pragma once
// The program's trace: a few plain lines on what it decided (the lines handed to the ticker, the
// notification sound, the item a ticker click found, the end-of-run save), for looking at a
// running program from outside. Off unless switched on, e.g. with
// QT_LOGGING_RULES="strandline.trace.info=true"; the lines go to stderr.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTrace)
