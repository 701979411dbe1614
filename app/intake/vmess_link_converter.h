#pragma once

#include "intake/link_converter.h"

// vmess://base64(JSON object)
class VmessLinkConverter : public LinkConverter
{
public:
    explicit VmessLinkConverter(const QString &link);
    Json outbound() override;
    // The object's `ps`; throws when it is missing or not text.
    QString remark() const override;

private:
    // A key that must be text when present; nullopt when missing or null.
    OptText textField(const char *key) const;
    // A key read through its text form (numbers written out); nullopt when missing or null.
    OptText textForm(const char *key) const;

    Json _object;
    QString _id;
    qint64 _alterId = 0;
    QString _security;
};
