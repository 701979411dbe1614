#include "ui/rules/home_messages.h"

std::optional<HomeMessages::Bar> HomeMessages::forReason(std::optional<DisconnectReason> reason)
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
    }
    return std::nullopt;
}

std::optional<DisconnectReason> HomeMessages::reasonNamed(const QString &name)
{
    if (name == QLatin1String("sessionLimit"))
        return DisconnectReason::sessionLimit;
    if (name == QLatin1String("freeTimeUp"))
        return DisconnectReason::freeTimeUp;
    if (name == QLatin1String("accountEnded"))
        return DisconnectReason::accountEnded;
    return std::nullopt;
}

HomeMessages::Bar HomeMessages::sessionWarning()
{
    return {qtTrId("sessionEndingSoon"), qtTrId("keepConnected"), true, true};
}

std::optional<HomeMessages::Bar> HomeMessages::planWarning(VpnState state, const Subscription *subscription,
                                                           const QDateTime &now)
{
    if (state == VpnState::connected || !subscription)
        return std::nullopt;
    if (subscription->isExpired(now))
        return plain(qtTrId("expired"));
    if (subscription->total > 0 && subscription->used() >= subscription->total)
        return plain(qtTrId("outOfData"));
    return std::nullopt;
}

QList<HomeMessages::Bar> HomeMessages::onNotification(bool sessionWarningPending, const ControlLock::Change &change,
                                                      std::optional<DisconnectReason> reason)
{
    QList<Bar> bars;
    if (sessionWarningPending)
        bars.append(sessionWarning());
    if (change.nowDisconnected)
        if (const auto bar = forReason(reason))
            bars.append(*bar);
    return bars;
}
