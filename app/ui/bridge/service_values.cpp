/*
 * Copies the service's objects into plain values that QML can hold and operator== can compare. The
 * of() functions take what they need at the moment of the call, and a null entry or subscription
 * gives a default value with an empty id. ConnectionSettings also travels back: appliedTo() lays
 * the edited fields over a complete VpnSettings.
 */
#include "ui/bridge/service_values.h"

#include "core/latency_class.h"

ServerEntry ServerEntry::of(const VpnService &service, const ConfigPtr &config)
{
    ServerEntry entry;
    if (!config)
        return entry;
    const ServerTraits traits = service.traitsOf(*config);
    entry.id = config->id;
    entry.name = config->name;
    entry.protocol = config->protocol;
    entry.address = config->address;
    entry.port = config->port;
    // An unset ping stays an invalid QVariant, which keeps "never measured" apart from a stored 0.
    entry.ping = config->ping ? QVariant(*config->ping) : QVariant();
    entry.latencyClass = latencyClassName(latencyClassOf(config->ping));
    entry.subscriptionId = config->subscriptionId.value_or(QString());
    entry.free = traits.free;
    entry.locked = traits.locked;
    return entry;
}

SubscriptionSummary SubscriptionSummary::of(const SubscriptionPtr &subscription, const QDateTime &now)
{
    SubscriptionSummary summary;
    if (!subscription)
        return summary;
    summary.id = subscription->id;
    summary.name = subscription->name;
    summary.usedBytes = subscription->used();
    summary.totalBytes = subscription->total;
    summary.usedFraction = subscription->usedFraction();
    summary.expires = subscription->expire.has_value();
    // An end date in the past needs an end date first, so `expired` can be true only together with
    // `expires`.
    summary.expired = summary.expires && subscription->isExpired(now);
    summary.outOfData = subscription->isOutOfData();
    summary.daysLeft = subscription->daysLeft(now).value_or(-1);
    summary.isPlan = VpnService::isPlanSubscription(*subscription);
    return summary;
}

ConnectionSettings ConnectionSettings::of(const VpnSettings &settings)
{
    ConnectionSettings shown;
    shown.proxyOnly = settings.proxyOnly;
    shown.bypassLan = settings.bypassLan;
    shown.sniffing = settings.sniffing;
    shown.autoUpdateSubs = settings.autoUpdateSubs;
    shown.dnsPreset = settings.dnsPreset;
    shown.customDns = settings.customDns;
    shown.pingUrl = settings.pingUrl;
    return shown;
}

VpnSettings ConnectionSettings::appliedTo(VpnSettings base) const
{
    // These fields must match the ones of() copies: one left out here would appear on the screen
    // but keep its old value when saved.
    base.proxyOnly = proxyOnly;
    base.bypassLan = bypassLan;
    base.sniffing = sniffing;
    base.autoUpdateSubs = autoUpdateSubs;
    base.dnsPreset = dnsPreset;
    base.customDns = customDns;
    base.pingUrl = pingUrl;
    return base;
}
