/*
 * Turns plain values such as counts, pings and the connection state into what a servers screen
 * enables, writes and draws. The functions keep no state, so a caller has to ask again whenever
 * one of the values changes. During a latency run the testing line and the bar both work from the
 * done and total counts; outside a run the bar shows the share of the quota used. A quota below 1
 * byte counts as unlimited, both for the usage line and for whether the bar is shown.
 */
#include "ui/rules/server_screen_rules.h"

#include "core/flags.h"
#include "core/fmt.h"
#include "ui/rules/latency_display.h"

#include <algorithm>

bool ServerScreenRules::fastestEnabled(bool pinging, int listedCount, VpnState state)
{
    // Builds on the "Test all" condition and adds the state check, so a test can start while
    // connecting but the fastest flow cannot.
    return testAllEnabled(pinging, listedCount) && state != VpnState::connecting && state != VpnState::disconnecting;
}

bool ServerScreenRules::testAllEnabled(bool pinging, int listedCount)
{
    return !pinging && listedCount > 0;
}

bool ServerScreenRules::showsEmptyView(int listedCount, int refreshingCount)
{
    return listedCount == 0 && refreshingCount == 0;
}

bool ServerScreenRules::tilePressAllowed(VpnState state)
{
    return state != VpnState::connecting && state != VpnState::disconnecting;
}

QList<ServerScreenRules::Action> ServerScreenRules::serverActions(bool premium, bool locked)
{
    // The rows appear in the order they are appended. A locked premium server gets ping and
    // delete; an unlocked server that is not premium gets ping, copy, qr and rename.
    QList<Action> rows{{QStringLiteral("ping"), QStringLiteral("speed"), QStringLiteral("testServer"), false}};
    if (!locked) {
        rows.append({QStringLiteral("copy"), QStringLiteral("copy"), QStringLiteral("copyLink"), false});
        rows.append({QStringLiteral("qr"), QStringLiteral("qr"), QStringLiteral("showQrCode"), false});
        rows.append({QStringLiteral("rename"), QStringLiteral("edit"), QStringLiteral("rename"), false});
    }
    if (premium)
        rows.append({QStringLiteral("delete"), QStringLiteral("delete"), QStringLiteral("delete"), true});
    return rows;
}

QString ServerScreenRules::tileFlag(const QString &name, bool inSubscription)
{
    const QString flag = Flags::extractFlagEmoji(name);
    // No flag is a valid answer for a subscription's server, so it returns here and does not reach
    // the default below.
    if (!flag.isEmpty() || inSubscription)
        return flag;
    // Two regional indicator letters, S and G, which are drawn together as one flag.
    return QStringLiteral("\U0001F1F8\U0001F1EC");
}

QString ServerScreenRules::usageText(qint64 usedBytes, qint64 totalBytes, std::optional<bool> expired,
                                     std::optional<int> daysLeft, const UsageTexts &texts)
{
    QString text = totalBytes >= 1
                       ? Fmt::gb(usedBytes) + QStringLiteral(" / ") + Fmt::gb(totalBytes) + QStringLiteral(" GB")
                       : Fmt::gb(usedBytes) + QStringLiteral(" GB · ") + texts.unlimited;
    // An unset `expired` leaves this part out. When it is false and daysLeft is missing, the line
    // shows 0 days; when it is true, daysLeft is ignored.
    if (expired) {
        text += QStringLiteral(" · ");
        text += *expired ? texts.expired : QString::number(daysLeft.value_or(0)) + QLatin1Char(' ') + texts.daysLeft;
    }
    return text;
}

QString ServerScreenRules::serversChip(int serverCount, const QString &serversWord)
{
    return QString::number(serverCount) + QLatin1Char(' ') + serversWord.toLower();
}

QString ServerScreenRules::onlineChip(int onlineCount, const QString &onlineWord)
{
    if (onlineCount <= 0)
        return {};
    return QString::number(onlineCount) + QLatin1Char(' ') + onlineWord;
}

QString ServerScreenRules::testingLine(const QString &testingWord, int done, int total)
{
    return testingWord + QLatin1Char(' ') + QString::number(done) + QStringLiteral(" / ") + QString::number(total);
}

bool ServerScreenRules::barShown(bool testing, qint64 totalBytes)
{
    return testing || totalBytes >= 1;
}

double ServerScreenRules::barValue(bool testing, int done, int total, double usedFraction)
{
    // 3 of 12 gives 0.25. The total is checked first so that nothing is divided by zero, and the
    // clamp holds the bar at full if done exceeds total.
    if (testing)
        return total > 0 ? std::clamp(double(done) / total, 0.0, 1.0) : 0.0;
    return std::clamp(usedFraction, 0.0, 1.0);
}

ServerScreenRules::LatencyLabel ServerScreenRules::latencyLabel(bool pending, std::optional<int> ping)
{
    // The order matters: a pending test hides an earlier result, and `ping` is dereferenced only
    // after it is known to be set.
    if (pending)
        return {LatencyKind::spinner, {}, {}};
    if (!ping)
        return {LatencyKind::untested, {}, {}};
    // A ping that is set but below 1 stands for a failed test, so 0 never appears as "0 ms".
    if (*ping < 1)
        return {LatencyKind::failed, {}, LatencyDisplay::color(ping)};
    return {LatencyKind::measured, QString::number(*ping) + QStringLiteral(" ms"), LatencyDisplay::color(ping)};
}

QString ServerScreenRules::fastestMessage(const QString &fastestWord, const QString &name, std::optional<int> ping,
                                          bool wasActive, const std::optional<QString> &previousId,
                                          const QString &chosenId, const QString &reconnectHint)
{
    QString text = fastestWord + QStringLiteral(": ") + name + QStringLiteral(" (") +
                   (ping ? QString::number(*ping) : QStringLiteral("—")) + QStringLiteral(" ms)");
    // An unset previousId differs from every chosenId, so an active connection without a known
    // earlier server also gets the hint.
    if (wasActive && previousId != chosenId)
        text += QLatin1Char('\n') + reconnectHint;
    return text;
}

std::optional<QString> ServerScreenRules::renameTo(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
