#pragma once

#include "intake/link_converter.h"

// hysteria2://auth@host:port?query#name (also hy2, and hysteria / hy for version 1)
class HysteriaLinkConverter : public LinkConverter
{
public:
    // `scheme` is the link's scheme, lower-cased.
    HysteriaLinkConverter(const QString &link, const QString &scheme);
    Json outbound() override;

    int version() const { return _version; }

private:
    int _version = 1;
    QString _auth;
    std::optional<qint64> _udpIdleTimeout;
    std::optional<Json> _masquerade;
    std::optional<Json> _finalmask;
};
