#pragma once

#include "intake/link_converter.h"

// ss://base64(method:password)@host:port?query#name
class ShadowsocksLinkConverter : public LinkConverter
{
public:
    explicit ShadowsocksLinkConverter(const QString &link);
    Json outbound() override;

    QString method() const { return _method; }
    QString password() const { return _password; }

private:
    QString _method = QStringLiteral("none");
    QString _password;
};
