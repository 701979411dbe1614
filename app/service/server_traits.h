#pragma once

#include "models/vpn_config.h"

// What kind of server an entry is. A locked free server is a free one whose link is not handed
// out; plan entries come from a subscription with a data plan; own servers are the service's own
// hosts outside any plan; everything else belongs to a third party.
enum class ServerKind { free, lockedFree, own, plan, thirdParty };

// What an entry is, as its link, address and name tell. The one place that decides it: every
// list, rule and screen asks here (or the registry, which keeps the answers per entry).
struct ServerTraits
{
    bool hidden = false; // a built-in free server of another platform or a retired one: never listed
    bool free = false;   // one of the free servers
    bool locked = false; // a free server whose link is not handed out
    bool own = false;    // on the service's own servers

    static ServerTraits of(const VpnConfig &config);
    // Nothing for no entry.
    static ServerTraits of(const VpnConfig *config) { return config ? of(*config) : ServerTraits{}; }

    // `planSubscription`: the entry's subscription has a data plan.
    ServerKind kind(bool planSubscription) const;
    // Premium in the servers screen's sense: a plan's or one of our own, never a free one.
    bool premium(bool planSubscription) const { return !free && (planSubscription || own); }
    // One of our own servers that the user bought (not a free one).
    bool boughtKey() const { return own && !free; }

    bool operator==(const ServerTraits &) const = default;
};
