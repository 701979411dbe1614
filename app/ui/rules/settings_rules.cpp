/*
 * Converts between the stored connection settings and what a settings screen shows and edits.
 * draftOf() fills the draft when editing starts, and saved() merges it back into the stored
 * settings, passing both text fields through their own clean-up first.
 */
#include "settings_rules.h"

#include <QUrl>

QList<SettingsRules::Chip> SettingsRules::dnsChips()
{
    QList<Chip> chips;
    auto add = [&chips](const QString &name) {
        // The name stays unchanged because chipSelected() compares it exactly; only the label is
        // capitalised, "custom" becoming "Custom".
        chips.append({name, name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1)});
    };
    for (const DnsPreset &preset : dnsPresets())
        add(preset.name);
    add(customPreset());
    return chips;
}

QString SettingsRules::dnsLine(const QString &preset, const QString &customDns)
{
    // A temporary settings object lets the model resolve the preset itself, so the line follows
    // the model's own rules.
    VpnSettings s;
    s.dnsPreset = preset;
    s.customDns = customDns;
    return s.dnsServers().join(QStringLiteral("  •  "));
}

std::optional<QString> SettingsRules::pingUrlToStore(const QString &typed)
{
    const QString text = typed.trimmed();
    // The scheme must be spelled out: a host name that merely begins with "http" is not a URL.
    const bool spelled = text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                         text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const QUrl url(text, QUrl::StrictMode);
    if (!spelled || !url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return text;
}

QString SettingsRules::coreVersionText(const QString &version)
{
    const QString shown = version.trimmed();
    return shown.isEmpty() ? QStringLiteral("—") : shown;
}

SettingsRules::Draft SettingsRules::draftOf(const VpnSettings &stored)
{
    // Filled by position: the order must match Draft's fields, as two swapped switches would still
    // compile.
    return {stored.bypassLan, stored.sniffing,  stored.autoUpdateSubs,
            stored.dnsPreset, stored.customDns, stored.pingUrl};
}

VpnSettings SettingsRules::saved(const VpnSettings &stored, const Draft &draft)
{
    VpnSettings s = stored;
    s.bypassLan = draft.bypassLan;
    s.sniffing = draft.sniffing;
    s.autoUpdateSubs = draft.autoUpdateSubs;
    s.dnsPreset = draft.dnsPreset;
    // Kept whichever preset is chosen, so switching back to Custom finds the list again.
    s.customDns = customDnsToStore(draft.customDnsText);
    // A refused text leaves the stored URL in place without reporting anything.
    if (const std::optional<QString> url = pingUrlToStore(draft.pingUrlText))
        s.pingUrl = *url;
    return s;
}
