/*
 * Carries the connection settings between the service and the screen. The screen starts from
 * draft(), edits its own copy, and passes that to changes(), which lays it over the stored
 * settings and returns what is to be saved. Nothing is written here, and both calls read the
 * service's settings at the moment they run.
 */
#include "settings_rules_types.h"

#include "service/vpn_service.h"
#include "ui/bridge/vpn_service_qml.h"
#include "ui/rules/settings_rules.h"

#include <QQmlEngine>

namespace {

// Without an adapter or a service the default settings stand in, so draft() and changes() still
// give a complete answer.
VpnSettings storedSettings(const VpnServiceQml *adapter)
{
    return adapter && adapter->service() ? adapter->service()->settings() : VpnSettings{};
}

} // namespace

VpnSettingsRules::VpnSettingsRules(VpnServiceQml *service, QObject *parent) : QObject(parent), _adapter(service) {}

VpnSettingsRules *VpnSettingsRules::create(QQmlEngine *engine, QJSEngine *)
{
    const int id = qmlTypeId("OrvikVpn", 1, 0, "VpnService");
    return new VpnSettingsRules(engine->singletonInstance<VpnServiceQml *>(id));
}

QList<DnsChip> VpnSettingsRules::dnsChips() const
{
    QList<DnsChip> chips;
    for (const SettingsRules::Chip &chip : SettingsRules::dnsChips())
        chips.append({chip.name, chip.label});
    return chips;
}

bool VpnSettingsRules::chipSelected(const QString &chip, const QString &preset) const
{
    return SettingsRules::chipSelected(chip, preset);
}

bool VpnSettingsRules::showsCustomField(const QString &preset) const
{
    return SettingsRules::showsCustomField(preset);
}

QString VpnSettingsRules::dnsLine(const QString &preset, const QString &customDns) const
{
    return SettingsRules::dnsLine(preset, customDns);
}

QString VpnSettingsRules::coreVersionText(const QString &version) const
{
    return SettingsRules::coreVersionText(version);
}

QString VpnSettingsRules::defaultPingUrl() const
{
    return VpnSettings::defaultPingUrl();
}

SettingsDraft VpnSettingsRules::draft() const
{
    const SettingsRules::Draft d = SettingsRules::draftOf(storedSettings(_adapter));
    // Filled by position, in the order SettingsDraft declares its members.
    return {d.bypassLan, d.sniffing, d.autoUpdateSubs, d.dnsPreset, d.customDnsText, d.pingUrlText};
}

// Starts from the stored draft and replaces only what the map contains: {sniffing: false} turns
// sniffing off and leaves the other five values as stored. The keys must equal the property names
// of SettingsDraft, since an unknown key is ignored without a word.
ConnectionSettings VpnSettingsRules::changes(const QVariantMap &draft) const
{
    const VpnSettings stored = storedSettings(_adapter);
    SettingsRules::Draft d = SettingsRules::draftOf(stored);
    auto flag = [&draft](const char *key, bool &field) {
        // Without this test a missing key would read as false and overwrite the stored switch; for
        // the texts below it would be an empty string.
        if (draft.contains(QLatin1String(key)))
            field = draft.value(QLatin1String(key)).toBool();
    };
    auto text = [&draft](const char *key, QString &field) {
        if (draft.contains(QLatin1String(key)))
            field = draft.value(QLatin1String(key)).toString();
    };
    flag("bypassLan", d.bypassLan);
    flag("sniffing", d.sniffing);
    flag("autoUpdateSubs", d.autoUpdateSubs);
    text("dnsPreset", d.dnsPreset);
    text("customDnsText", d.customDnsText);
    text("pingUrlText", d.pingUrlText);
    return ConnectionSettings::of(SettingsRules::saved(stored, d));
}
