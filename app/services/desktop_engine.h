#pragma once

#include <QObject>
#include <QString>

// Runs the core as a child process, switches the system proxy and reads the core's counters.
class DesktopEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Rewrites a base configuration document for the desktop: the three local inbounds, the
    // statistics service and policy, and a quieter log. Compact JSON. Throws when the text is not
    // a usable document, before any process would start.
    static QString _prepare(const QString &text);
};
