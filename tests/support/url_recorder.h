#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes the links the client asks the system to open: install it with
// QDesktopServices::setUrlHandler(scheme, &recorder, "record").
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QStringList urls;

public Q_SLOTS:
    void record(const QUrl &url) { urls.append(url.toString(QUrl::FullyEncoded)); }
};
