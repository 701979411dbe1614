/*
 * Turns connection events and plan state into the message bars of the home screen. Each function
 * returns a bar, or nothing when there is nothing to say, and leaves showing it to the caller.
 * onNotification() joins the pending session warning with the outcome of ControlLock::observe(),
 * and forReason() words the disconnect.
 */
#include "ui/rules/home_messages.h"

QString HomeMessages::coreStoppedText(const std::optional<DesktopEngine::CoreExit> &coreExit)
{
    // Without a recorded exit a default one is used, so the message still has its first line.
    const DesktopEngine::CoreExit exit = coreExit.value_or(DesktopEngine::CoreExit{});
    QStringList lines{qtTrId(exit.bySignal ? "coreStoppedSignal" : "coreStoppedCode").arg(exit.code)};
    lines.append(exit.lastLines);
    return lines.join(QLatin1Char('\n'));
}

QString HomeMessages::failureText(TunnelWatch::Failure failure)
{
    switch (failure) {
    case TunnelWatch::Failure::refused:
        return qtTrId("serverRefused");
    case TunnelWatch::Failure::timedOut:
        return qtTrId("serverTimedOut");
    case TunnelWatch::Failure::notFound:
        return qtTrId("serverNotFound");
    // No known cause is worded like an unreachable server.
    case TunnelWatch::Failure::unreachable:
    case TunnelWatch::Failure::none:
        break;
    }
    return qtTrId("serverUnreachable");
}

std::optional<HomeMessages::Bar> HomeMessages::tunnelBar(VpnState state, TunnelWatch::Health health,
                                                         TunnelWatch::Failure failure)
{
    // A silent tunnel is worth a message only while connected; every other combination gives no
    // bar.
    if (state != VpnState::connected || health != TunnelWatch::Health::silent)
        return std::nullopt;
    return Bar{qtTrId("tunnelSilent").arg(failureText(failure)), QString(), false, false, true, QString(), tunnelTag()};
}

std::optional<HomeMessages::Bar> HomeMessages::forReason(std::optional<DisconnectReason> reason,
                                                         const std::optional<DesktopEngine::CoreExit> &coreExit)
{
    if (!reason)
        return std::nullopt;
    switch (*reason) {
    case DisconnectReason::sessionLimit:
        return plain(qtTrId("autoDisconnected"));
    case DisconnectReason::accountEnded:
        return plain(qtTrId("accountEnded"));
    case DisconnectReason::freeTimeUp:
        return plain(qtTrId("freeTimeUp"));
    case DisconnectReason::coreStopped: {
        const QString text = coreStoppedText(coreExit);
        // The full text goes in twice, once as the message and once more beside the copyDetails
        // label.
        return Bar{text, qtTrId("copyDetails"), true, false, true, text, QString()};
    }
    }
    return std::nullopt;
}

std::optional<DisconnectReason> HomeMessages::reasonNamed(const QString &name)
{
    // Names must match exactly, including case; any other name gives no reason.
    if (name == QLatin1String("sessionLimit"))
        return DisconnectReason::sessionLimit;
    if (name == QLatin1String("freeTimeUp"))
        return DisconnectReason::freeTimeUp;
    if (name == QLatin1String("accountEnded"))
        return DisconnectReason::accountEnded;
    if (name == QLatin1String("coreStopped"))
        return DisconnectReason::coreStopped;
    return std::nullopt;
}

HomeMessages::Bar HomeMessages::sessionWarning()
{
    return {qtTrId("sessionEndingSoon"), qtTrId("keepConnected"), true, true, false, QString(), QString()};
}

std::optional<HomeMessages::Bar> HomeMessages::planWarning(VpnState state, const Subscription *subscription,
                                                           const QDateTime &now)
{
    if (state == VpnState::connected || !subscription)
        return std::nullopt;
    // Comes before the data check, so a plan that is both expired and used up reports only the
    // expiry.
    if (subscription->isExpired(now))
        return plain(qtTrId("expired"));
    // A total of 0 or less is no quota; without the first test an unused plan of that kind would
    // count as out of data.
    if (subscription->total > 0 && subscription->used() >= subscription->total)
        return plain(qtTrId("outOfData"));
    return std::nullopt;
}

QList<HomeMessages::Bar> HomeMessages::onNotification(bool sessionWarningPending, const ControlLock::Change &change,
                                                      std::optional<DisconnectReason> reason,
                                                      const std::optional<DesktopEngine::CoreExit> &coreExit)
{
    QList<Bar> bars;
    // Does not depend on the state change, so the list can hold no bar, one, or both, with the
    // session warning first.
    if (sessionWarningPending)
        bars.append(sessionWarning());
    // The reason counts only on the change to disconnected, so later notifications in the same
    // state do not repeat its bar.
    if (change.nowDisconnected)
        if (const auto bar = forReason(reason, coreExit))
            bars.append(*bar);
    return bars;
}
