#pragma once

#include "intake/link_converter.h"

// socks://base64(user:pass)@host:port#name
class SocksLinkConverter : public LinkConverter
{
public:
    explicit SocksLinkConverter(const QString &link);
    Json outbound() override;

private:
    OptText _username;
    OptText _password;
};
