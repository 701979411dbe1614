#include "url_opener.h"

#include "platform/desktop_url_opener.h"

#include <QDebug>

#include <exception>

bool UrlOpener::openOrFallBack(const QUrl &first, const QUrl &fallback)
{
    try {
        if (open(first))
            return true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "Link not opened: " + QString::fromUtf8(e.what());
    }
    try {
        open(fallback);
    } catch (const std::exception &e) {
        qDebug().noquote() << "Link not opened: " + QString::fromUtf8(e.what());
    }
    return false;
}

UrlOpener &UrlOpener::system()
{
    static DesktopUrlOpener opener;
    return opener;
}
