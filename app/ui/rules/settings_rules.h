#pragma once

#include "models/vpn_settings.h"

#include <QList>
#include <QString>

#include <optional>

// The connection settings screen's decisions: its DNS chips and which one is selected, the line
// of servers under them, what the custom DNS and probe URL fields store, the core version shown,
// and the settings that leaving the screen writes.
class SettingsRules
{
public:
    SettingsRules() = delete;

    // The preset name a user picks for a list of their own.
    static QString customPreset() { return QStringLiteral("custom"); }

    struct Chip
    {
        QString name;
        // The name with its first letter in upper case.
        QString label;
        bool operator==(const Chip &) const = default;
    };
    // One chip per preset in the presets' order, then the custom one.
    static QList<Chip> dnsChips();
    // Whether the chip `chip` is shown selected for the stored preset: only the chip of that very
    // name, so a preset this version does not know selects none.
    static bool chipSelected(const QString &chip, const QString &preset) { return chip == preset; }
    static bool showsCustomField(const QString &preset) { return preset == customPreset(); }
    // The servers a preset resolves to, as the line under the chips shows them.
    static QString dnsLine(const QString &preset, const QString &customDns);

    // What the custom DNS field stores: the text as typed, without white space at its ends.
    static QString customDnsToStore(const QString &typed) { return typed.trimmed(); }
    // The probe URL to store for a typed text: the trimmed text when it is an http:// or https://
    // URL with a host, else none and the stored URL stays.
    static std::optional<QString> pingUrlToStore(const QString &typed);

    // The core's version as the core card shows it: "—" when no core was found.
    static QString coreVersionText(const QString &version);

    // What the screen holds until it is left: the switches and the chosen preset, and the two
    // fields' text as typed.
    struct Draft
    {
        bool bypassLan = true;
        bool sniffing = true;
        bool autoUpdateSubs = true;
        QString dnsPreset;
        QString customDnsText;
        QString pingUrlText;
    };
    // The screen's starting state for the stored settings.
    static Draft draftOf(const VpnSettings &stored);
    // The settings to store when the screen is left. What the screen has no control for (the
    // excluded apps, proxy-only) stays as it was.
    static VpnSettings saved(const VpnSettings &stored, const Draft &draft);
};
