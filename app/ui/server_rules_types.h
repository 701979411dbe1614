#pragma once

// The servers screen's rules for QML. Stateless: every answer comes from its arguments, so a
// binding is evaluated again when what it reads changes (texts through qsTrId, values through the
// service and the list's rows). Every number and decision is in ui/rules/server_screen_rules.h.

#include "ui/models/server_list_model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

struct ServerActionRow;
struct ServerLatency;

class ServerRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How a tile shows its latency: a spinner while measuring, a dash before any result, the
    // timeout word, or the time in its band's colour.
    enum LatencyKind { Spinner, Untested, Failed, Measured };
    Q_ENUM(LatencyKind)

    explicit ServerRules(QObject *parent = nullptr);

    Q_INVOKABLE static bool fastestEnabled(bool pinging, int listedCount, int state);
    Q_INVOKABLE static bool testAllEnabled(bool pinging, int listedCount);
    Q_INVOKABLE static bool showsEmptyView(int listedCount, int refreshingCount);
    Q_INVOKABLE static bool tilePressAllowed(int state);
    Q_INVOKABLE static QList<ServerActionRow> serverActions(bool premium, bool locked);
    Q_INVOKABLE static QString tileFlag(const QString &name, bool inSubscription);
    // `expired` null when the subscription has no expiry; `daysLeft` null when unknown.
    Q_INVOKABLE static QString usageText(double usedBytes, double totalBytes, const QVariant &expired,
                                         const QVariant &daysLeft, const QString &unlimited, const QString &expiredWord,
                                         const QString &daysLeftWord);
    Q_INVOKABLE static QString serversChip(int serverCount, const QString &serversWord);
    Q_INVOKABLE static QString onlineChip(int onlineCount, const QString &onlineWord);
    Q_INVOKABLE static QString testingLine(const QString &testingWord, int done, int total);
    Q_INVOKABLE static bool barShown(bool testing, double totalBytes);
    Q_INVOKABLE static double barValue(bool testing, int done, int total, double usedFraction);
    // `ping` null or undefined when untested.
    Q_INVOKABLE static ServerLatency latencyLabel(bool pending, const QVariant &ping);
    // `chosen` as VpnService.selectFastest gives it ({id, name, ping}); `previousId` "" for none.
    Q_INVOKABLE static QString fastestMessage(const QString &fastestWord, const QVariantMap &chosen, bool wasActive,
                                              const QString &previousId, const QString &reconnectHint);
    // The trimmed name, or "" when the typed text is blank (nothing to rename).
    Q_INVOKABLE static QString renameTo(const QString &typed);
};

// One row of a server's action sheet: the result the sheet closes with, its icon, the text key of
// its label, and whether it is drawn as a danger.
struct ServerActionRow
{
    Q_GADGET
    QML_VALUE_TYPE(serverAction)
    Q_PROPERTY(QString result MEMBER result)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString textKey MEMBER textKey)
    Q_PROPERTY(bool danger MEMBER danger)

public:
    QString result;
    QString icon;
    QString textKey;
    bool danger = false;

    bool operator==(const ServerActionRow &) const = default;
};

// How a tile shows its latency: the kind, the text of a measured time, and the band's colour when
// there is one (`hasColor`).
struct ServerLatency
{
    Q_GADGET
    QML_VALUE_TYPE(serverLatency)
    // A ServerRules.LatencyKind.
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)
    Q_PROPERTY(bool hasColor READ hasColor)

public:
    ServerRules::LatencyKind kind = ServerRules::Untested;
    QString text;
    QColor color;

    int kindValue() const { return kind; }
    bool hasColor() const { return color.isValid(); }
    bool operator==(const ServerLatency &) const = default;
};

// The servers screen's list model as QML sees it through VpnService.servers: its rows, count,
// search text and row lookup. Created by the service's adapter only.
struct ServerListModelForeign
{
    Q_GADGET
    QML_FOREIGN(ServerListModel)
    QML_NAMED_ELEMENT(ServerListModel)
    QML_UNCREATABLE("The service's adapter owns the server list.")
};

struct KeyedListModelForeign
{
    Q_GADGET
    QML_FOREIGN(KeyedListModel)
    QML_ANONYMOUS
};
