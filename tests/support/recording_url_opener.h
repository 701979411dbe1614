#pragma once

#include "platform/url_opener.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <stdexcept>

// A link opener that opens nothing: it keeps every link it was asked to open, in order, and
// answers per scheme: taken, not taken ("declines"), or a failed attempt ("fails").
class RecordingUrlOpener : public UrlOpener
{
public:
    QList<QUrl> asked;
    QSet<QString> declines;
    QSet<QString> fails;

    bool open(const QUrl &url) override
    {
        asked.append(url);
        if (fails.contains(url.scheme()))
            throw std::runtime_error("no handler could be started");
        return !declines.contains(url.scheme());
    }
};
