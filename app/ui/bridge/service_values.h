#pragma once

// The values the screens read from the connection service, as typed values: an entry, the active
// plan, the connection settings and how an operation ended.

#include "models/subscription.h"
#include "models/vpn_config.h"
#include "models/vpn_settings.h"
#include "service/vpn_service.h"

#include <QObject>
#include <QString>
#include <QVariant>

// An entry as the screens describe it; `id` is empty for none.
struct ServerEntry
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString protocol MEMBER protocol)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(int port MEMBER port)
    // The last measured delay in ms (0 or less: failed); null when never measured.
    Q_PROPERTY(QVariant ping MEMBER ping)
    Q_PROPERTY(QString latencyClass MEMBER latencyClass)
    // Empty for an entry added by hand.
    Q_PROPERTY(QString subscriptionId MEMBER subscriptionId)
    Q_PROPERTY(bool free MEMBER free)
    Q_PROPERTY(bool locked MEMBER locked)

public:
    QString id, name, protocol, address;
    int port = 0;
    QVariant ping;
    QString latencyClass;
    QString subscriptionId;
    bool free = false;
    bool locked = false;

    static ServerEntry of(const VpnService &service, const ConfigPtr &config);
    bool operator==(const ServerEntry &) const = default;
};

// The subscription whose plan the screens show; `id` is empty for none.
struct SubscriptionSummary
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 usedBytes MEMBER usedBytes)
    Q_PROPERTY(qint64 totalBytes MEMBER totalBytes)
    Q_PROPERTY(double usedFraction MEMBER usedFraction)
    // Whether the plan has an end date, and whether it has passed.
    Q_PROPERTY(bool expires MEMBER expires)
    Q_PROPERTY(bool expired MEMBER expired)
    Q_PROPERTY(bool outOfData MEMBER outOfData)
    // Whole days until the end date; -1 without one.
    Q_PROPERTY(int daysLeft MEMBER daysLeft)
    Q_PROPERTY(bool isPlan MEMBER isPlan)

public:
    QString id, name;
    qint64 usedBytes = 0;
    qint64 totalBytes = 0;
    double usedFraction = 0;
    bool expires = false;
    bool expired = false;
    bool outOfData = false;
    int daysLeft = -1;
    bool isPlan = false;

    static SubscriptionSummary of(const SubscriptionPtr &subscription, const QDateTime &now);
    bool operator==(const SubscriptionSummary &) const = default;
};

// The connection settings the screens read and hand back to saveSettings.
struct ConnectionSettings
{
    Q_GADGET
    Q_PROPERTY(bool proxyOnly MEMBER proxyOnly)
    Q_PROPERTY(bool bypassLan MEMBER bypassLan)
    Q_PROPERTY(bool sniffing MEMBER sniffing)
    Q_PROPERTY(bool autoUpdateSubs MEMBER autoUpdateSubs)
    Q_PROPERTY(QString dnsPreset MEMBER dnsPreset)
    Q_PROPERTY(QString customDns MEMBER customDns)
    Q_PROPERTY(QString pingUrl MEMBER pingUrl)

public:
    bool proxyOnly = false;
    bool bypassLan = true;
    bool sniffing = true;
    bool autoUpdateSubs = true;
    QString dnsPreset;
    QString customDns;
    QString pingUrl;

    static ConnectionSettings of(const VpnSettings &settings);
    // `base` with these settings applied; what the screens do not show stays as it was.
    VpnSettings appliedTo(VpnSettings base) const;
    bool operator==(const ConnectionSettings &) const = default;
};

// How an operation the screens started ended: `ok`, or the user-facing `error`. What it
// delivered, by operation: `count` (entries a subscription delivered), `ended` (selecting ended a
// running connection), `delay` (the measured delay in ms, 0 or less when it failed) and `server`
// (the entry selectFastest chose; its id is empty when none could be chosen).
struct ServiceResult
{
    Q_GADGET
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(QString error MEMBER error)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(bool ended MEMBER ended)
    Q_PROPERTY(int delay MEMBER delay)
    Q_PROPERTY(ServerEntry server MEMBER server)

public:
    bool ok = true;
    QString error;
    int count = 0;
    bool ended = false;
    int delay = 0;
    ServerEntry server;

    bool operator==(const ServiceResult &) const = default;
};

Q_DECLARE_METATYPE(ServerEntry)
Q_DECLARE_METATYPE(SubscriptionSummary)
Q_DECLARE_METATYPE(ConnectionSettings)
Q_DECLARE_METATYPE(ServiceResult)
