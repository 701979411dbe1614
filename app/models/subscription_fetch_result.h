#pragma once

#include "vpn_config.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One successful subscription download. Not stored.
struct SubscriptionFetchResult
{
    QList<VpnConfig> configs; // each with subscriptionId set
    std::optional<QString> title;
    qint64 upload = 0;
    qint64 download = 0;
    qint64 total = 0;
    std::optional<QDateTime> expire;
    std::optional<qint64> devicesUsed;
    std::optional<qint64> devicesLimit;
};
