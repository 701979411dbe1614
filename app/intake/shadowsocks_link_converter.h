#pragma once

#include "intake/link_converter.h"

// ss://base64(method:password)@host:port?query#name, or the plain form
// ss://method:password@host:port (each part %-encoded), which the 2022 methods require, or the
// older ss://BASE64(method:password@host:port)#name.
class ShadowsocksLinkConverter : public LinkConverter
{
public:
    explicit ShadowsocksLinkConverter(const QString &link);
    Json outbound() override;

    QString method() const { return _method; }
    QString password() const { return _password; }

private:
    void _readCredentials();
    // "method:password": the method is checked against what the core knows.
    void _setCredentials(const QString &credentials);

    QString _method = QStringLiteral("none");
    QString _password;
};
