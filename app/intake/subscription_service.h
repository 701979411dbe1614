#pragma once

#include "core/import_limit.h"
#include "models/subscription.h"
#include "models/subscription_fetch_result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// Bounds of one subscription download.
struct SubscriptionFetchLimits
{
    // The whole exchange: status, headers and body. Not an idle timeout.
    std::chrono::milliseconds time{25'000};
    // Far above any real list of a few hundred links, low enough that a runaway or hostile server
    // cannot exhaust memory.
    qint64 bodyBytes = ImportLimit::bytes;
};

// Downloads a subscription: one GET, the provider's link list in the body and the account figures
// in the response headers.
class SubscriptionService
{
public:
    static constexpr const char *userAgent = "v2rayNG/1.9.30 ORVIKVPN/1.0";
    static constexpr int maxConfigs = 300;

    // Fails with std::runtime_error whose text is meant for the user and never contains the URL
    // (it is the user's credential): "HTTP <status>", "No supported servers found in this
    // subscription", or a network, timeout, size or URL failure.
    static QCoro::Task<SubscriptionFetchResult> fetch(QString url, QString subscriptionId,
                                                      SubscriptionFetchLimits limits = {});

    // Copies the account figures of a download into the subscription (also zeros and nones), and
    // the title as its name when there is one.
    static void applyInfo(Subscription &subscription, const SubscriptionFetchResult &result);

    // Header readings, public for their tests. A missing header is nullopt.
    struct Usage
    {
        qint64 upload = 0;
        qint64 download = 0;
        qint64 total = 0;
        std::optional<QDateTime> expire;
    };
    static Usage readUsage(const std::optional<QString> &header);
    static std::optional<QString> readTitle(const std::optional<QString> &header);
    static std::optional<qint64> readDeviceCount(const std::optional<QString> &header);
};
