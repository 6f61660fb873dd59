/*
 * Defines the logging category lcTrace, which shows warnings and above by default.
 */
#include "shell/Trace.h"

Q_LOGGING_CATEGORY(lcTrace, "strandline.trace", QtWarningMsg)
