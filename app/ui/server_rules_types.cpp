/*
 * Converts between what QML can pass and what the servers screen's rules take: an int for the
 * connection state, doubles for byte counts, and a QVariant where a value may be absent. The
 * helpers at the top handle the conversions that can fail or need a fallback, and the methods call
 * them on the way in or out. Nothing is remembered between calls, so they can come in any order.
 */
#include "server_rules_types.h"

#include "ui/rules/server_screen_rules.h"

namespace {

// Tells "no number" from zero: null, undefined and text such as "abc" give nullopt, while 0 stays
// a real 0 and "42" gives 42.
std::optional<int> optionalInt(const QVariant &value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(v) : std::nullopt;
}

// The range is checked before the cast, because an int from QML could otherwise become a state
// with no enumerator; -1, for example, becomes disconnected. This relies on disconnected being the
// first enumerator and disconnecting the last, so a new state belongs between them.
VpnState stateOf(int state)
{
    return state >= int(VpnState::disconnected) && state <= int(VpnState::disconnecting) ? VpnState(state)
                                                                                         : VpnState::disconnected;
}

// Matched by name and not by number, so the two enums may list their values in different orders.
ServerRules::LatencyKind kindOf(ServerScreenRules::LatencyKind kind)
{
    switch (kind) {
    case ServerScreenRules::LatencyKind::spinner:
        return ServerRules::Spinner;
    case ServerScreenRules::LatencyKind::failed:
        return ServerRules::Failed;
    case ServerScreenRules::LatencyKind::measured:
        return ServerRules::Measured;
    case ServerScreenRules::LatencyKind::untested:
        break;
    }
    return ServerRules::Untested;
}

} // namespace

ServerRules::ServerRules(QObject *parent) : QObject(parent) {}

bool ServerRules::fastestEnabled(bool pinging, int listedCount, int state)
{
    return ServerScreenRules::fastestEnabled(pinging, listedCount, stateOf(state));
}

bool ServerRules::testAllEnabled(bool pinging, int listedCount)
{
    return ServerScreenRules::testAllEnabled(pinging, listedCount);
}

bool ServerRules::showsEmptyView(int listedCount, int refreshingCount)
{
    return ServerScreenRules::showsEmptyView(listedCount, refreshingCount);
}

bool ServerRules::tilePressAllowed(int state)
{
    return ServerScreenRules::tilePressAllowed(stateOf(state));
}

QList<ServerActionRow> ServerRules::serverActions(bool premium, bool locked)
{
    QList<ServerActionRow> rows;
    for (const ServerScreenRules::Action &action : ServerScreenRules::serverActions(premium, locked))
        rows.append({action.result, action.icon, action.textKey, action.danger});
    return rows;
}

QString ServerRules::tileFlag(const QString &name, bool inSubscription)
{
    return ServerScreenRules::tileFlag(name, inSubscription);
}

// Byte counts arrive as doubles because a 32-bit int ends at 2,147,483,647, about 2 GB. A double
// holds whole numbers exactly up to 2^53, so the cast to qint64 loses nothing below that but a
// fraction.
QString ServerRules::usageText(double usedBytes, double totalBytes, const QVariant &expired, const QVariant &daysLeft,
                               const QString &unlimited, const QString &expiredWord, const QString &daysLeftWord)
{
    // Keeps three answers apart: true, false and no expiry at all. A plain toBool would turn null
    // into false.
    const std::optional<bool> isExpired =
        expired.isValid() && !expired.isNull() ? std::optional(expired.toBool()) : std::nullopt;
    return ServerScreenRules::usageText(qint64(usedBytes), qint64(totalBytes), isExpired, optionalInt(daysLeft),
                                        {unlimited, expiredWord, daysLeftWord});
}

QString ServerRules::serversChip(int serverCount, const QString &serversWord)
{
    return ServerScreenRules::serversChip(serverCount, serversWord);
}

QString ServerRules::onlineChip(int onlineCount, const QString &onlineWord)
{
    return ServerScreenRules::onlineChip(onlineCount, onlineWord);
}

QString ServerRules::testingLine(const QString &testingWord, int done, int total)
{
    return ServerScreenRules::testingLine(testingWord, done, total);
}

bool ServerRules::barShown(bool testing, double totalBytes)
{
    return ServerScreenRules::barShown(testing, qint64(totalBytes));
}

double ServerRules::barValue(bool testing, int done, int total, double usedFraction)
{
    return ServerScreenRules::barValue(testing, done, total, usedFraction);
}

ServerLatency ServerRules::latencyLabel(bool pending, const QVariant &ping)
{
    const ServerScreenRules::LatencyLabel label = ServerScreenRules::latencyLabel(pending, optionalInt(ping));
    // The colour is passed on even when it is invalid; ServerLatency::hasColor then answers false.
    return {kindOf(label.kind), label.text, label.color};
}

// An empty `chosen` map gives an empty name and id and no ping. The empty `previousId` becomes
// nullopt, so the rule does not compare it as if it were a server's id.
QString ServerRules::fastestMessage(const QString &fastestWord, const QVariantMap &chosen, bool wasActive,
                                    const QString &previousId, const QString &reconnectHint)
{
    return ServerScreenRules::fastestMessage(fastestWord, chosen.value(QStringLiteral("name")).toString(),
                                             optionalInt(chosen.value(QStringLiteral("ping"))), wasActive,
                                             previousId.isEmpty() ? std::nullopt : std::optional(previousId),
                                             chosen.value(QStringLiteral("id")).toString(), reconnectHint);
}

QString ServerRules::renameTo(const QString &typed)
{
    return ServerScreenRules::renameTo(typed).value_or(QString());
}
