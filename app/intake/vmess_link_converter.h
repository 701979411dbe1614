#pragma once

#include "intake/link_converter.h"

// vmess://base64(JSON object), optionally followed by #name; or the older
// vmess://BASE64(cipher:uuid@host:port)?remarks=...&obfs=...
class VmessLinkConverter : public LinkConverter
{
public:
    explicit VmessLinkConverter(const QString &link);
    Json outbound() override;
    // The object's `ps`, else the name after "#"; throws when there is neither.
    QString remark() const override;

private:
    // The JSON body that stands for a legacy link's decoded text and query.
    Json _legacyObject(const QString &decoded);
    // A key that must be text when present; nullopt when missing or null.
    OptText textField(const char *key) const;
    // A key read through its text form (numbers written out); nullopt when missing or null.
    OptText textForm(const char *key) const;

    Json _object;
    OptText _fragmentName;
    QString _id;
    qint64 _alterId = 0;
    QString _security;
};
