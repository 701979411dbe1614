#pragma once

#include "models/vpn_config.h"
#include "service/vpn_state.h"
#include "ui/view/orvik_palette.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <optional>

// What the home screen shows for the connection: the status row, the timer, the rates, the
// connect button, the free-server notice and the server card's flag and label.
class HomeStatus
{
public:
    HomeStatus() = delete;

    static constexpr QRgb green = 0xFF30D18A;
    static constexpr QRgb amber = 0xFFF5B942;
    static constexpr QRgb alarmRed = 0xFFFF5A5F;
    static constexpr QRgb noticeRed = 0xFFFF4D4F;
    static constexpr QRgb goldDark = 0xFFFFD66B;
    static constexpr QRgb goldLight = 0xFFE0A100;
    // A free session's timer turns alarm red below this much time left.
    static constexpr std::chrono::seconds alarmBelow{300};
    // The most a free session's timer shows: 00:29:59.
    static constexpr std::chrono::seconds freeTimerCap{1799};
    static constexpr int statusChangeMs = 300;
    static constexpr int freeNoticeFadeMs = 350;

    static bool isBusy(VpnState state) { return state == VpnState::connecting || state == VpnState::disconnecting; }

    struct Status
    {
        QString text;
        QColor color;
    };
    // `serverSilent`: connected, but the tunnel check found the server not answering; the status
    // then says so in the failed latency colour instead of claiming a working connection.
    static Status status(VpnState state, const OrvikPalette &palette, bool serverSilent = false);

    // A bought key: a server on the service's own addresses that is not a free server. Its timer
    // is replaced by an 8 px gap.
    static bool isBoughtKey(const VpnConfig *selected);

    struct Timer
    {
        bool shown = true;
        QString text;
        bool alarm = false; // drawn in alarm red instead of the theme's text colour
    };
    // Connected to a free server: the time left (`freeRemaining`, as the service counts it) in
    // the capped form, alarm red below 5 minutes; connected to another server: the elapsed time
    // (`statusDuration`, as the service formats it); otherwise 00:00:00.
    static Timer timer(VpnState state, const VpnConfig *selected, std::chrono::milliseconds freeRemaining,
                       const QString &statusDuration);
    // The free countdown never shows more than 00:29:59.
    static QString cappedDuration(std::chrono::milliseconds remaining);

    struct Rate
    {
        QString value;
        QString unit;
        bool operator==(const Rate &) const = default;
    };
    // `speedText`: the rate as the speed format writes it ("2.0 KB/s"); split at its first space.
    // Not connected: "0 B/s".
    static Rate rate(VpnState state, const QString &speedText);

    enum class PillIcon { bolt, spinner, power };
    struct Pill
    {
        PillIcon icon = PillIcon::bolt;
        QString label;
        // The accent gradient with content in onAccent; otherwise surface with a border and
        // content in the text colour.
        bool accentFill = true;
        bool enabled = true;
        double opacity = 1;
    };
    static constexpr int pillFillMs = 350;
    static constexpr int pillContentMs = 250;
    static constexpr double lockedOpacity = 0.55;
    static Pill pill(VpnState state, bool locked);

    // The notice under the connect button: connected to a server off the service's own addresses.
    static bool freeNoticeShown(VpnState state, const VpnConfig *selected);
    static QColor freeLabelColor(bool dark);

    // The flag the server card shows: the first flag in the server's name (`nameFlag`, as the
    // flag extraction finds it); else the Singapore flag for a server of no subscription
    // (`inSubscription`: the service finds its subscription); none otherwise, and none without a
    // selection.
    static QString cardFlag(const VpnConfig *selected, const QString &nameFlag, bool inSubscription);
    // The card's first line: the server's name, or "No server yet".
    static QString cardTitle(const VpnConfig *selected);
};
