#pragma once

// Shared set-up for the service's integration tests: an environment whose clock stands still
// until moved and whose probes answer at once, so no test waits for time to pass.

#include "core/app_config.h"
#include "core/manual_clock.h"
#include "service/vpn_service.h"

#include <functional>
#include <memory>

namespace fixture {

// Probes that answer at once with `tcp` and `proxied`.
inline ConnectionController::Probes instantProbes(int tcp = -1, int proxied = -1)
{
    ConnectionController::Probes probes;
    probes.tcp = [tcp](QString, int) -> QCoro::Task<int> { co_return tcp; };
    probes.proxied = [proxied](QString) -> QCoro::Task<int> { co_return proxied; };
    return probes;
}

inline VpnServiceEnvironment environment(std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(),
                                         ConnectionController::Probes probes = instantProbes())
{
    VpnServiceEnvironment env;
    env.clock = std::move(clock);
    env.probes = std::move(probes);
    // The tunnel check finds the server answering at once; it has tests of its own.
    env.reach = [](QString, int) -> QCoro::Task<TunnelWatch::Failure> { co_return TunnelWatch::Failure::none; };
    // The tests call the tick and the limit check themselves.
    env.timings.tick = std::chrono::hours(1);
    env.timings.limitCheck = std::chrono::hours(1);
    return env;
}

// The entries a user added, without the built-in free server every installation gets.
inline QStringList userIds(const QList<ConfigPtr> &configs)
{
    QStringList ids;
    for (const ConfigPtr &c : configs)
        if (!AppConfig::isDeviceFreeServer(c->link))
            ids.append(c->id);
    return ids;
}

} // namespace fixture
