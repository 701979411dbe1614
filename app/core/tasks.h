#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// Starts an operation without waiting for it. A failure is written to the diagnostic output as
// `failureText` followed by the error, and never reaches the event loop.
void launch(QCoro::Task<> task, const char *failureText);
