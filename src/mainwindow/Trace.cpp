/*
 * Defines the trace category; its info and debug lines are off by default.
 */
#include "mainwindow/Trace.h"

Q_LOGGING_CATEGORY(lcTrace, "strandline.trace", QtWarningMsg)
