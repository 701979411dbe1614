/*
 * Turns the connection state, the selected server and the service's readings into the texts,
 * colours and flags the home screen draws. Each method is a pure function of its arguments, so
 * nothing is remembered between calls and they can run in any order. The server's kind comes from
 * ServerTraits, and the silent-server colour from LatencyDisplay, so the status row matches the
 * latency texts.
 */
#include "ui/rules/home_status.h"

#include "core/fmt.h"
#include "service/server_traits.h"
#include "ui/rules/latency_display.h"

#include <algorithm>

HomeStatus::Status HomeStatus::status(VpnState state, const OrvikPalette &palette, bool serverSilent)
{
    // Tested before the switch, since the connected case there would report a working connection.
    // A silent server changes nothing in the other three states.
    if (state == VpnState::connected && serverSilent)
        return {qtTrId("connectedNoAnswer"), QColor::fromRgba(LatencyDisplay::red)};
    switch (state) {
    case VpnState::disconnected:
        return {qtTrId("disconnected"), palette.subText};
    case VpnState::connecting:
        return {qtTrId("connecting"), QColor::fromRgba(amber)};
    case VpnState::connected:
        return {qtTrId("connected"), QColor::fromRgba(green)};
    case VpnState::disconnecting:
        return {qtTrId("disconnecting"), QColor::fromRgba(amber)};
    }
    // Reached only by a value outside the four states; the switch has no default, so compilers can
    // warn when a new state is not handled.
    return {};
}

bool HomeStatus::isBoughtKey(const VpnConfig *selected)
{
    return ServerTraits::of(selected).boughtKey();
}

HomeStatus::Timer HomeStatus::timer(VpnState state, const VpnConfig *selected, std::chrono::milliseconds freeRemaining,
                                    const QString &statusDuration)
{
    const bool freeSelected = ServerTraits::of(selected).free;
    Timer t;
    // Visibility depends on the server alone; the text below is filled in for a hidden timer too.
    t.shown = !isBoughtKey(selected);
    if (state != VpnState::connected) {
        t.text = QStringLiteral("00:00:00");
    } else if (freeSelected) {
        t.text = cappedDuration(freeRemaining);
        // The uncapped time is compared, in milliseconds: exactly 300000 ms shows five minutes
        // without alarm, while 299999 ms shows 299 s in alarm red.
        t.alarm = freeRemaining < alarmBelow;
    } else {
        t.text = statusDuration;
    }
    return t;
}

QString HomeStatus::cappedDuration(std::chrono::milliseconds remaining)
{
    // The cast drops the fraction of a second, and the cap applies afterwards: 1800000 ms gives
    // 1800 s, shown as 1799 s.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining);
    return Fmt::duration(std::min(seconds, freeTimerCap).count());
}

HomeStatus::Rate HomeStatus::rate(VpnState state, const QString &speedText)
{
    const QString text = state == VpnState::connected ? speedText : QStringLiteral("0 B/s");
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    // Without a space the whole text becomes the value and the unit stays empty. Otherwise "2.0
    // KB/s" splits at index 3 into "2.0" and "KB/s", the space itself dropped.
    if (space < 0)
        return {text, QString()};
    return {text.left(space), text.mid(space + 1)};
}

HomeStatus::Pill HomeStatus::pill(VpnState state, bool locked)
{
    Pill p;
    switch (state) {
    case VpnState::disconnected:
        p = {PillIcon::bolt, qtTrId("connect"), true};
        break;
    case VpnState::connecting:
        p = {PillIcon::spinner, qtTrId("connecting"), false};
        break;
    case VpnState::connected:
        p = {PillIcon::power, qtTrId("disconnect"), false};
        break;
    case VpnState::disconnecting:
        p = {PillIcon::spinner, qtTrId("disconnecting"), false};
        break;
    }
    // Set after the switch, because each assignment there replaces the whole pill and puts these
    // two fields back to their defaults. The lock alone decides them, so a busy pill stays enabled
    // unless locked.
    p.enabled = !locked;
    p.opacity = locked ? lockedOpacity : 1.0;
    return p;
}

bool HomeStatus::freeNoticeShown(VpnState state, const VpnConfig *selected)
{
    // The null check must come before the traits are read: without a selection there is no notice,
    // even while connected.
    return state == VpnState::connected && selected && !ServerTraits::of(selected).own;
}

QColor HomeStatus::freeLabelColor(bool dark)
{
    return QColor::fromRgba(dark ? goldDark : goldLight);
}

QString HomeStatus::cardFlag(const VpnConfig *selected, const QString &nameFlag, bool inSubscription)
{
    if (!selected)
        return {};
    // A flag in the name wins over the subscription rule, so a subscription's server without one
    // shows no flag at all.
    if (!nameFlag.isEmpty())
        return nameFlag;
    return inSubscription ? QString() : QStringLiteral(u"🇸🇬");
}

QString HomeStatus::cardTitle(const VpnConfig *selected)
{
    return selected ? selected->name : qtTrId("noServers");
}
