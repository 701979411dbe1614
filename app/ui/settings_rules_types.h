#pragma once

// The connection settings screen's rules as a QML singleton. It only converts: every decision is
// in ui/rules/settings_rules.h.

#include "ui/bridge/service_values.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class VpnServiceQml;

class VpnSettingsRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit VpnSettingsRules(VpnServiceQml *service, QObject *parent = nullptr);
    static VpnSettingsRules *create(QQmlEngine *engine, QJSEngine *);

    // [{name, label}]
    Q_INVOKABLE QVariantList dnsChips() const;
    Q_INVOKABLE bool chipSelected(const QString &chip, const QString &preset) const;
    Q_INVOKABLE bool showsCustomField(const QString &preset) const;
    Q_INVOKABLE QString dnsLine(const QString &preset, const QString &customDns) const;
    Q_INVOKABLE QString coreVersionText(const QString &version) const;
    // The probe field's hint.
    Q_INVOKABLE QString defaultPingUrl() const;
    // The screen's starting state from the service's stored settings: {bypassLan, sniffing,
    // autoUpdateSubs, dnsPreset, customDnsText, pingUrlText}.
    Q_INVOKABLE QVariantMap draft() const;
    // What VpnService.saveSettings is given when the screen is left with this draft: every setting
    // the screen controls, the probe URL only when the typed one is accepted.
    Q_INVOKABLE ConnectionSettings changes(const QVariantMap &draft) const;

private:
    QPointer<VpnServiceQml> _adapter;
};
