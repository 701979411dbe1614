#include "desktop_url_opener.h"

#include <QDesktopServices>

bool DesktopUrlOpener::open(const QUrl &url)
{
    // A malformed link is not handed to the system at all.
    return url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
}
