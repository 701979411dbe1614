#pragma once

#include "intake/link_converter.h"

// vless://id@host:port?query#name
class VlessLinkConverter : public LinkConverter
{
public:
    explicit VlessLinkConverter(const QString &link);
    Json outbound() override;

private:
    QString _encryption;
    QString _flow;
};
