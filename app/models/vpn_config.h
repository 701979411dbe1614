#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

// One server entry.
struct VpnConfig
{
    QString id;
    QString name;
    QString link;
    QString protocol;
    QString address;
    int port = 0;
    std::optional<QString> subscriptionId;
    std::optional<int> ping; // ms; none = never measured, below 1 = the last probe failed
    qint64 addedAt = 0;      // ms since the epoch

    VpnConfig() = default;
    VpnConfig(QString id, QString name, QString link, QString protocol, QString address, int port,
              std::optional<QString> subscriptionId, std::optional<int> ping = std::nullopt,
              std::optional<qint64> addedAt = std::nullopt);

    Json toJson() const;
    // Throws RecordError when `id` or `link` is missing or a value has the wrong type.
    static VpnConfig fromJson(const Json &map);

    bool operator==(const VpnConfig &) const = default;
};
