#pragma once

#include <QLoggingCategory>

// The host's own diagnostics (first frame, hand-over, session end); off unless enabled with
// QT_LOGGING_RULES="orvikvpn.host.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcHost)
