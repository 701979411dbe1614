#pragma once

#include "platform/url_opener.h"

#include <QString>

// The desktop's link opener: the application registered for the link's scheme takes it.
//
// On Linux the desktop's opener reports success as soon as its helper starts, even when no
// application handles the scheme (a messenger's own links without the messenger installed), so
// a link of any scheme but the web's and mail's is first checked against the desktop's table
// of scheme handlers; without a handler nothing is opened and the caller's fallback runs.
class DesktopUrlOpener : public UrlOpener
{
public:
    // `mimeTool`: the program that answers "query default x-scheme-handler/<scheme>" (tests
    // put a fake in its place).
    explicit DesktopUrlOpener(QString mimeTool = QStringLiteral("xdg-mime"));

    bool open(const QUrl &url) override;

    // Whether a scheme needs the handler check: the desktop always has a browser and a mail
    // client (or says so itself) for the others.
    static bool needsHandlerCheck(const QString &scheme);
    // Whether the desktop has an application for the scheme's links. False when the tool is
    // missing, fails or names none.
    bool hasHandler(const QString &scheme) const;

private:
    QString _mimeTool;
};
