#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One subscription URL with the account figures its provider last reported.
struct Subscription
{
    QString id;
    QString name;
    QString url;
    qint64 upload = 0;
    qint64 download = 0;
    qint64 total = 0; // bytes; 0 = no quota
    std::optional<QDateTime> expire;
    std::optional<QDateTime> updatedAt;
    std::optional<qint64> devicesUsed;
    std::optional<qint64> devicesLimit;

    Json toJson() const;
    // Throws RecordError when `id` or `url` is missing or a value has the wrong type.
    static Subscription fromJson(const Json &map);

    // upload + download, saturating instead of overflowing on absurd reported figures.
    qint64 used() const;
    bool isExpired() const { return isExpired(QDateTime::currentDateTime()); }
    bool isExpired(const QDateTime &now) const;
    bool isOutOfData() const;
    double usedFraction() const;
    std::optional<int> daysLeft() const { return daysLeft(QDateTime::currentDateTime()); }
    std::optional<int> daysLeft(const QDateTime &now) const;
    qint64 remaining() const;
};
