// The connection settings screen's decisions: the DNS chips and which one is selected, the line of
// servers, what the two fields store, the core version shown, and the settings leaving stores.

#include "ui/rules/settings_rules.h"

#include <QTest>

using Draft = SettingsRules::Draft;

// Table columns and QFETCH carry values through QVariant, which needs these types known to the
// meta-type system. The macro has to stand at global scope, outside the unnamed namespace, and
// before the types are used in a column.
Q_DECLARE_METATYPE(VpnSettings)
Q_DECLARE_METATYPE(SettingsRules::Draft)

namespace {

// The base settings for the saving tests. The preset is google while a custom list is stored as
// well, so a test can see whether the list survives under another preset. Each call builds a fresh
// copy, so a change in one place cannot leak into another.
VpnSettings storedWithApps()
{
    VpnSettings s;
    s.proxyOnly = true;
    s.dnsPreset = QStringLiteral("google");
    s.customDns = QStringLiteral("9.9.9.9");
    s.pingUrl = QStringLiteral("https://probe.example/ok");
    s.blockedApps = QStringList{"chrome.exe", "Steam Client.exe"};
    return s;
}

} // namespace

// The tests follow the screen's path: the stored settings become a draft, the draft's texts are
// edited, and saving merges the draft back over the stored settings. The chip, line and version
// tests cover what is shown on the way.
class TestSettingsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The list comparison fixes the order as well as the name and label pairs, with the custom
    // chip after the presets.
    void chipsFollowThePresetsThenCustom()
    {
        const QList<SettingsRules::Chip> expected{{"cloudflare", "Cloudflare"},
                                                  {"google", "Google"},
                                                  {"adguard", "Adguard"},
                                                  {"quad9", "Quad9"},
                                                  {"custom", "Custom"}};
        QCOMPARE(SettingsRules::dnsChips(), expected);
    }

    // Presets match by exact, case-sensitive name, so "Google" selects nothing. The custom field
    // appears for "custom" alone and stays hidden for an unknown preset.
    void selectedChip_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("customField");
        QTest::newRow("default") << "cloudflare"
                                 << "cloudflare" << false;
        QTest::newRow("google") << "google"
                                << "google" << false;
        QTest::newRow("custom") << "custom"
                                << "custom" << true;
        // A hand-edited or future store: no chip claims a preset the list does not have.
        QTest::newRow("unknown preset") << "opendns"
                                        << "" << false;
        QTest::newRow("other case") << "Google"
                                    << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void selectedChip()
    {
        QFETCH(QString, preset);
        QFETCH(QString, selected);
        QFETCH(bool, customField);
        // Collects every chip that claims to be selected instead of stopping at the first. Two
        // matches would join to something like "google,custom" and fail the comparison; no match
        // gives the empty string.
        QStringList shown;
        for (const SettingsRules::Chip &chip : SettingsRules::dnsChips())
            if (SettingsRules::chipSelected(chip.name, preset))
                shown << chip.name;
        QCOMPARE(shown.join(','), selected);
        QCOMPARE(SettingsRules::showsCustomField(preset), customField);
    }

    // The line is built from the preset's servers, or from the typed list when the preset is
    // "custom". Where neither yields a server, it shows the cloudflare pair.
    void dnsLine_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("customDns");
        QTest::addColumn<QString>("line");
        QTest::newRow("cloudflare") << "cloudflare"
                                    << ""
                                    << "1.1.1.1  •  1.0.0.1";
        // A stored custom list has no effect while another preset is chosen.
        QTest::newRow("google ignores the custom list") << "google"
                                                        << "9.9.9.9"
                                                        << "8.8.8.8  •  8.8.4.4";
        QTest::newRow("quad9") << "quad9"
                               << ""
                               << "9.9.9.9  •  149.112.112.112";
        // Commas and runs of spaces both separate entries, and the empty pieces between them are
        // dropped: this text gives three servers in the order typed.
        QTest::newRow("custom list") << "custom"
                                     << " 9.9.9.9,1.1.1.1  8.8.8.8 "
                                     << "9.9.9.9  •  1.1.1.1  •  8.8.8.8";
        // Only separators were typed, so splitting leaves no entry at all. A check for an empty
        // string alone would not catch this case.
        QTest::newRow("empty custom list falls back") << "custom"
                                                      << " , "
                                                      << "1.1.1.1  •  1.0.0.1";
        // The line falls back here although no chip is shown as selected for the same preset in
        // selectedChip.
        QTest::newRow("unknown preset falls back") << "opendns"
                                                   << ""
                                                   << "1.1.1.1  •  1.0.0.1";
    }
    void dnsLine()
    {
        QFETCH(QString, preset);
        QFETCH(QString, customDns);
        QFETCH(QString, line);
        QCOMPARE(SettingsRules::dnsLine(preset, customDns), line);
    }

    // A URL is stored only if it has an http or https scheme with its slashes and a valid host.
    // The scheme is matched without regard to case, and apart from trimming the text is kept as
    // typed.
    void pingUrl_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: the old URL stays
        QTest::newRow("https") << "https://probe.example/generate_204"
                               << "https://probe.example/generate_204";
        QTest::newRow("http with port") << "http://203.0.113.5:8080/x"
                                        << "http://203.0.113.5:8080/x";
        QTest::newRow("trimmed") << "  https://probe.example/a \n"
                                 << "https://probe.example/a";
        QTest::newRow("scheme in capitals, kept as typed") << "HTTPS://Probe.example/A"
                                                           << "HTTPS://Probe.example/A";
        QTest::newRow("host name only") << "probe.example/generate_204"
                                        << "";
        QTest::newRow("host beginning with http") << "httpbin.example/status/204"
                                                  << "";
        QTest::newRow("scheme without slashes") << "http:probe.example"
                                                << "";
        QTest::newRow("scheme alone") << "https://"
                                      << "";
        QTest::newRow("other scheme") << "ftp://probe.example/"
                                      << "";
        QTest::newRow("space in host") << "https://probe example/"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pingUrl()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // An empty optional is folded into an empty string, so the table needs one column for both
        // accepted and refused input.
        QCOMPARE(SettingsRules::pingUrlToStore(typed).value_or(QString()), stored);
    }

    // A version of only spaces counts as missing, so the check has to look at the trimmed text.
    void coreVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing core") << ""
                                      << "—";
        QTest::newRow("blank") << "  "
                               << "—";
        QTest::newRow("found") << "1.8.24"
                               << "1.8.24";
    }
    void coreVersion()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        QCOMPARE(SettingsRules::coreVersionText(version), shown);
    }

    // Runs draftOf and saved back to back. A field that one of them drops or alters shows up as a
    // difference, including those the draft does not carry.
    void draftStartsFromTheStore()
    {
        const Draft d = SettingsRules::draftOf(storedWithApps());
        // Saving what the screen started with changes nothing.
        QCOMPARE(SettingsRules::saved(storedWithApps(), d), storedWithApps());
    }

    // Each block copies the starting draft and the stored settings, then edits the two side by
    // side. The expected value thus differs from the store only in the fields named in its block,
    // and any other change made by saving fails the row.
    void saved_data()
    {
        QTest::addColumn<Draft>("draft");
        QTest::addColumn<VpnSettings>("expected");
        const VpnSettings stored = storedWithApps();
        const Draft start = SettingsRules::draftOf(stored);
        {
            Draft d = start;
            d.bypassLan = false;
            d.sniffing = false;
            d.autoUpdateSubs = false;
            VpnSettings e = stored;
            e.bypassLan = e.sniffing = e.autoUpdateSubs = false;
            QTest::newRow("switches off") << d << e;
        }
        {
            Draft d = start;
            d.dnsPreset = "custom";
            d.customDnsText = "  ";
            VpnSettings e = stored;
            e.dnsPreset = "custom";
            e.customDns = "";
            QTest::newRow("custom with an empty field") << d << e;
        }
        {
            Draft d = start;
            // The preset stays google, yet the edited list is saved. Only the outer blanks are
            // trimmed; the inner ", " stays, since splitting is left to the code that reads the
            // list.
            d.customDnsText = " 1.1.1.1, 8.8.8.8 \t";
            VpnSettings e = stored;
            e.customDns = "1.1.1.1, 8.8.8.8";
            QTest::newRow("custom list kept under another preset") << d << e;
        }
        {
            Draft d = start;
            d.pingUrlText = "probe.example/generate_204";
            QTest::newRow("probe without scheme keeps the old one") << d << stored;
        }
        {
            Draft d = start;
            d.pingUrlText = " http://probe.example/204 ";
            VpnSettings e = stored;
            e.pingUrl = "http://probe.example/204";
            QTest::newRow("probe with http://") << d << e;
        }
    }
    void saved()
    {
        QFETCH(Draft, draft);
        QFETCH(VpnSettings, expected);
        // The draft is merged over a fresh set of stored settings, the same values the table
        // started from, so row and result share one base.
        const VpnSettings s = SettingsRules::saved(storedWithApps(), draft);
        // The excluded apps and proxy-only, which the screen has no control for, come out as stored.
        QCOMPARE(s, expected);
    }
};

// Nothing here needs a window or an event loop, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
