#pragma once

// The connection settings screen's rules as a QML singleton. It only converts: every decision is
// in ui/rules/settings_rules.h.

#include <QList>
#include "ui/bridge/service_values.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class VpnServiceQml;

// A DNS chip: the preset's name and its label.
struct DnsChip
{
    Q_GADGET
    QML_VALUE_TYPE(dnsChip)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString label MEMBER label)

public:
    QString name;
    QString label;

    bool operator==(const DnsChip &) const = default;
};

// The screen's starting state: the switches, the chosen preset and the two fields' text.
struct SettingsDraft
{
    Q_GADGET
    QML_VALUE_TYPE(settingsDraft)
    Q_PROPERTY(bool bypassLan MEMBER bypassLan)
    Q_PROPERTY(bool sniffing MEMBER sniffing)
    Q_PROPERTY(bool autoUpdateSubs MEMBER autoUpdateSubs)
    Q_PROPERTY(QString dnsPreset MEMBER dnsPreset)
    Q_PROPERTY(QString customDnsText MEMBER customDnsText)
    Q_PROPERTY(QString pingUrlText MEMBER pingUrlText)

public:
    bool bypassLan = true;
    bool sniffing = true;
    bool autoUpdateSubs = true;
    QString dnsPreset;
    QString customDnsText;
    QString pingUrlText;

    bool operator==(const SettingsDraft &) const = default;
};

class VpnSettingsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit VpnSettingsRules(VpnServiceQml *service, QObject *parent = nullptr);
    static VpnSettingsRules *create(QQmlEngine *engine, QJSEngine *);

    Q_INVOKABLE QList<DnsChip> dnsChips() const;
    Q_INVOKABLE bool chipSelected(const QString &chip, const QString &preset) const;
    Q_INVOKABLE bool showsCustomField(const QString &preset) const;
    Q_INVOKABLE QString dnsLine(const QString &preset, const QString &customDns) const;
    Q_INVOKABLE QString coreVersionText(const QString &version) const;
    // The probe field's hint.
    Q_INVOKABLE QString defaultPingUrl() const;
    // The screen's starting state from the service's stored settings.
    Q_INVOKABLE SettingsDraft draft() const;
    // What VpnService.saveSettings is given when the screen is left with this draft: every setting
    // the screen controls, the probe URL only when the typed one is accepted.
    Q_INVOKABLE ConnectionSettings changes(const QVariantMap &draft) const;

private:
    QPointer<VpnServiceQml> _adapter;
};
