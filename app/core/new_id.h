#pragma once

#include <QString>

// A fresh identifier: the current time in microseconds since the epoch in base 36, "-", and a
// process-wide counter in base 36, so two ids made in the same microsecond still differ.
QString newId();
