#pragma once

#include "platform/url_opener.h"

// The desktop's link opener: the application registered for the link's scheme takes it.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
