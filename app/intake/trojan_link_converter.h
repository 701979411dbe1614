#pragma once

#include "intake/link_converter.h"

// trojan://password@host:port?query#name
class TrojanLinkConverter : public LinkConverter
{
public:
    explicit TrojanLinkConverter(const QString &link);
    Json outbound() override;

private:
    QString _password;
    QString _flow;
};
