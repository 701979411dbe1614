/*
 * Runs the AppConfig checks on an entry's link, address and name once, keeps the answers as flags,
 * and lets kind() rank them into a single kind.
 */
#include "service/server_traits.h"

#include "core/app_config.h"

ServerTraits ServerTraits::of(const VpnConfig &config)
{
    ServerTraits traits;
    traits.hidden = AppConfig::isHiddenFreeServer(config.link);
    traits.free = AppConfig::isFreeServer(config.address, config.name, config.link);
    traits.locked = AppConfig::isLockedFreeServer(config.link, config.address, config.name);
    traits.own = AppConfig::isOwnServer(config.address);
    return traits;
}

ServerKind ServerTraits::kind(bool planSubscription) const
{
    // The order is the ranking, as several flags can be set at once: an own host inside a plan
    // subscription gives plan, and a free server stays free even there.
    if (locked)
        return ServerKind::lockedFree;
    if (free)
        return ServerKind::free;
    if (planSubscription)
        return ServerKind::plan;
    if (own)
        return ServerKind::own;
    return ServerKind::thirdParty;
}
