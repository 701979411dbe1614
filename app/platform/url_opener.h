#pragma once

#include <QUrl>

// Opens links outside the client: the system hands a link to the application that handles its
// scheme (browser, messenger, store).
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    // Whether an application took the link. May throw when the attempt itself fails.
    virtual bool open(const QUrl &url) = 0;

    // Opens `first`; when nothing took it, or the attempt failed, opens `fallback` instead, whose
    // outcome is not reported. Returns which of the two was tried last: true for `first`.
    bool openOrFallBack(const QUrl &first, const QUrl &fallback);

    // The desktop's own opener.
    static UrlOpener &system();
};
