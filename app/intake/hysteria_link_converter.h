#pragma once

#include "intake/link_converter.h"

// hysteria2://auth@host:port?query#name (also hy2). The port may be a list of ports and ranges
// ("443,7000-8000"). Version 1 links (hysteria, hy) are refused: the core speaks only version 2.
class HysteriaLinkConverter : public LinkConverter
{
public:
    // `scheme` is the link's scheme, lower-cased.
    HysteriaLinkConverter(const QString &link, const QString &scheme);
    Json outbound() override;

    int version() const { return _version; }

    // The link with a port list or range replaced by its first port; other links unchanged.
    static QString withFirstPort(const QString &link);

private:
    // Adds the salamander obfuscation of the query (obfs, obfs-password) to the final mask.
    void _applyObfuscation();

    int _version = 2;
    QString _auth;
    std::optional<qint64> _udpIdleTimeout;
    std::optional<Json> _masquerade;
    std::optional<Json> _finalmask;
};
