#pragma once

#include "service/vpn_state.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The servers screen's decisions and texts that are not the list's order: which actions are
// enabled, what a server's sheet offers, the subscription card's usage line, chips and bar, the
// tile's flag and latency label, and the fastest flow's message. Texts of the current language
// come in as arguments, so the rules stay the same in every language.
class ServerScreenRules
{
public:
    ServerScreenRules() = delete;

    // The "Fastest" action: no run under way, something listed, and not between states.
    static bool fastestEnabled(bool pinging, int listedCount, VpnState state);
    // The "Test all" action: no run under way and something listed.
    static bool testAllEnabled(bool pinging, int listedCount);
    // The empty view only while nothing is listed and no subscription downloads.
    static bool showsEmptyView(int listedCount, int refreshingCount);
    // A tile press selects unless the connection is changing state.
    static bool tilePressAllowed(VpnState state);

    // One row of a server's action sheet: the result it closes with, its icon and text key.
    struct Action
    {
        QString result;
        QString icon;
        QString textKey;
        bool danger = false;

        bool operator==(const Action &) const = default;
    };
    // The sheet's rows in order: the latency test always; copy and rename unless locked; delete
    // for premium servers.
    static QList<Action> serverActions(bool premium, bool locked);
    // The flag a tile shows: the first flag in the name; without one, Singapore for a server of
    // no subscription and none for one of a subscription.
    static QString tileFlag(const QString &name, bool inSubscription);

    struct UsageTexts
    {
        QString unlimited;
        QString expired;
        QString daysLeft;
    };
    // "1.50 / 10.00 GB" with a quota, "1.50 GB · Unlimited" without; then " · Expired" or
    // " · 12 days left" when the subscription has an expiry (`expired` set).
    static QString usageText(qint64 usedBytes, qint64 totalBytes, std::optional<bool> expired,
                             std::optional<int> daysLeft, const UsageTexts &texts);
    // "<n> <servers in lower case>".
    static QString serversChip(int serverCount, const QString &serversWord);
    // "<n> online"; empty (no chip) when none answered.
    static QString onlineChip(int onlineCount, const QString &onlineWord);
    // "Testing servers 3 / 12".
    static QString testingLine(const QString &testingWord, int done, int total);
    // The bar under the chips: shown while testing or with a quota.
    static bool barShown(bool testing, qint64 totalBytes);
    // The run's progress while testing (0 without a total), else the share of the quota used.
    static double barValue(bool testing, int done, int total, double usedFraction);

    // How a tile shows its latency.
    enum class LatencyKind { spinner, untested, failed, measured };
    struct LatencyLabel
    {
        LatencyKind kind = LatencyKind::untested;
        QString text; // "<p> ms" when measured
        QColor color; // the band's colour when measured or failed; invalid otherwise
    };
    static LatencyLabel latencyLabel(bool pending, std::optional<int> ping);

    // The bar after the fastest flow chose a server: "Fastest: <name> (<p> ms)", and on a new
    // line the reconnect hint when a connection was active and the choice is another server.
    static QString fastestMessage(const QString &fastestWord, const QString &name, std::optional<int> ping,
                                  bool wasActive, const std::optional<QString> &previousId, const QString &chosenId,
                                  const QString &reconnectHint);
    // What a rename dialog's result does: the trimmed name, or none for a blank one.
    static std::optional<QString> renameTo(const QString &typed);
};
