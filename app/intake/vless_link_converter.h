#pragma once

#include "intake/link_converter.h"

// vless://id@host:port?query#name, or the older vless://BASE64(encryption:uuid@host:port)?remarks=...
class VlessLinkConverter : public LinkConverter
{
public:
    explicit VlessLinkConverter(const QString &link);
    Json outbound() override;

private:
    void _readLegacy(const QString &decoded);

    QString _encryption;
    QString _flow;
};
