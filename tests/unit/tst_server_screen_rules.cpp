// The servers screen's decisions and texts: enabled actions, the server sheet's rows, the tile's
// flag and latency label, the subscription card's usage line, chips and bar, the fastest message
// and the rename result.

#include "ui/rules/server_screen_rules.h"

#include <QTest>

using Rules = ServerScreenRules;

namespace {

// A flag emoji is a pair of regional indicator code points, here S and G. Both lie above U+FFFF,
// so the QString holds four UTF-16 units for one flag, and code that cuts a flag out of a name has
// to count in those units.
const QString sg = QStringLiteral("\U0001F1F8\U0001F1EC");
const QString de = QStringLiteral("\U0001F1E9\U0001F1EA");
// The rules take the wording as an argument, so the expected strings below depend on these three
// texts and not on a translation. The values are matched to the fields by position.
const Rules::UsageTexts texts{QStringLiteral("Unlimited"), QStringLiteral("Expired"), QStringLiteral("days left")};
// This is 1024 * 1024 * 1024, the divisor behind figures that are labelled GB. Being qint64, it
// lets products such as gib * 50 go past the 32-bit range.
constexpr qint64 gib = 1073741824;

// Reduces the actions to their result strings, so one list comparison checks which rows exist, how
// many there are and their order, while the other fields stay out of it.
QStringList results(const QList<Rules::Action> &actions)
{
    QStringList out;
    for (const Rules::Action &a : actions)
        out << a.result;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot runs once per
// row of that table. Every streamed value must have exactly the type of its column, and QFETCH
// must name the same type, or the run aborts. That is why rows spell out qint64(0) or
// std::optional<int>(); plain literals work for text because Qt Test turns them into QString.
class TestServerScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The state travels as an int and is cast to VpnState in the test. Values 1 and 3 are the
    // changing states: they block picking the fastest server but leave testing available, whereas
    // a running test or an empty list blocks both.
    void actionsEnabled_data()
    {
        QTest::addColumn<bool>("pinging");
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("testAll");
        QTest::addColumn<bool>("fastest");
        QTest::newRow("idle, servers listed") << false << 3 << 0 << true << true;
        QTest::newRow("connected") << false << 3 << 2 << true << true;
        QTest::newRow("run under way") << true << 3 << 0 << false << false;
        QTest::newRow("nothing listed") << false << 0 << 0 << false << false;
        QTest::newRow("connecting") << false << 3 << 1 << true << false;
        QTest::newRow("disconnecting") << false << 3 << 3 << true << false;
    }
    void actionsEnabled()
    {
        QFETCH(bool, pinging);
        QFETCH(int, listed);
        QFETCH(int, state);
        QFETCH(bool, testAll);
        QFETCH(bool, fastest);
        QCOMPARE(Rules::testAllEnabled(pinging, listed), testAll);
        QCOMPARE(Rules::fastestEnabled(pinging, listed, VpnState(state)), fastest);
        // A tile press is refused exactly while the connection changes state.
        QCOMPARE(Rules::tilePressAllowed(VpnState(state)), state == 0 || state == 2);
    }

    // Both columns are counts. The empty view needs both at zero, so one running download is
    // enough to hold it back while there are still no servers to list.
    void emptyView_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("refreshing");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing at all") << 0 << 0 << true;
        QTest::newRow("first subscription downloading") << 0 << 1 << false;
        QTest::newRow("servers listed") << 2 << 0 << false;
    }
    void emptyView()
    {
        QFETCH(int, listed);
        QFETCH(int, refreshing);
        QFETCH(bool, empty);
        QCOMPARE(Rules::showsEmptyView(listed, refreshing), empty);
    }

    void serverSheetRows_data()
    {
        QTest::addColumn<bool>("premium");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("premium key") << true << false << QStringList({"ping", "copy", "qr", "rename", "delete"});
        QTest::newRow("third-party server") << false << false << QStringList({"ping", "copy", "qr", "rename"});
        // The locked flag cuts the sheet down to the ping row; even copying and renaming are gone.
        QTest::newRow("built-in free server") << false << true << QStringList({"ping"});
    }
    void serverSheetRows()
    {
        QFETCH(bool, premium);
        QFETCH(bool, locked);
        QFETCH(QStringList, rows);
        const QList<Rules::Action> actions = Rules::serverActions(premium, locked);
        QCOMPARE(results(actions), rows);
        // Only deleting is drawn as dangerous.
        for (const Rules::Action &a : actions)
            QCOMPARE(a.danger, a.result == QLatin1String("delete"));
    }

    // A flag is taken from any position in the name. Without one, the fallback depends on the
    // tile's origin: a server outside a subscription gets the sg flag, one inside gets an empty
    // string. A null and an empty QString compare equal, so the QString() row accepts either.
    void tileFlag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inSubscription");
        QTest::addColumn<QString>("flag");
        QTest::newRow("flag in the name") << de + QStringLiteral(" Berlin") << true << de;
        QTest::newRow("flag later in the name") << QStringLiteral("Berlin ") + de << false << de;
        QTest::newRow("no flag, own key") << QStringLiteral("My key") << false << sg;
        QTest::newRow("no flag, subscription") << QStringLiteral("Node 1") << true << QString();
    }
    void tileFlag()
    {
        QFETCH(QString, name);
        QFETCH(bool, inSubscription);
        QFETCH(QString, flag);
        QCOMPARE(Rules::tileFlag(name, inSubscription), flag);
    }

    void usageText_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<std::optional<bool>>("expired");
        QTest::addColumn<std::optional<int>>("daysLeft");
        QTest::addColumn<QString>("text");
        // gib * 3 / 2 is 1610612736 bytes, which divided by gib gives 1.50. Missing expiry data
        // adds nothing after the figures.
        QTest::newRow("quota, no expiry")
            << gib * 3 / 2 << gib * 10 << std::optional<bool>() << std::optional<int>() << "1.50 / 10.00 GB";
        // A total of zero means there is no quota: the " / total" part disappears and the
        // unlimited text is appended instead.
        QTest::newRow("no quota") << qint64(0) << qint64(0) << std::optional<bool>() << std::optional<int>()
                                  << "0.00 GB · Unlimited";
        // One byte prints as 0.00, the same as nothing, yet it is still a quota. The choice must
        // therefore rest on the byte count and not on the rounded figure.
        QTest::newRow("quota of one byte counts")
            << qint64(0) << qint64(1) << std::optional<bool>() << std::optional<int>() << "0.00 / 0.00 GB";
        QTest::newRow("days left") << gib << gib * 50 << std::optional<bool>(false) << std::optional<int>(12)
                                   << "1.00 / 50.00 GB · 12 days left";
        // Expired takes the place of the days text: daysLeft holds 0 here, but no "0 days left"
        // follows.
        QTest::newRow("expired") << gib << qint64(0) << std::optional<bool>(true) << std::optional<int>(0)
                                 << "1.00 GB · Unlimited · Expired";
        // Zero days is a value to print, unlike an empty optional, which prints nothing. Testing
        // daysLeft for being nonzero would lose this row.
        QTest::newRow("last day") << qint64(0) << gib << std::optional<bool>(false) << std::optional<int>(0)
                                  << "0.00 / 1.00 GB · 0 days left";
    }
    void usageText()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, total);
        QFETCH(std::optional<bool>, expired);
        QFETCH(std::optional<int>, daysLeft);
        QFETCH(QString, text);
        QCOMPARE(Rules::usageText(used, total, expired, daysLeft, texts), text);
    }

    // The bar has two sources. While testing it shows done / total, so 3 of 12 gives 0.25 and the
    // 0.9 is ignored; otherwise a quota above zero makes it show usedFraction, and the run's
    // counts are ignored.
    void cardChipsAndBar_data()
    {
        QTest::addColumn<bool>("testing");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<double>("usedFraction");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("testing: progress of the run") << true << 3 << 12 << qint64(0) << 0.9 << true << 0.25;
        // With a total of zero the bar is still shown but must stand at 0.0, so the division has
        // to be skipped.
        QTest::newRow("testing, no total yet") << true << 0 << 0 << qint64(0) << 0.9 << true << 0.0;
        QTest::newRow("quota: share used") << false << 3 << 12 << qint64(100) << 0.4 << true << 0.4;
        // A used share of 1.7 is capped at 1.0, which keeps the bar within its range.
        QTest::newRow("quota overrun stays full") << false << 0 << 0 << qint64(100) << 1.7 << true << 1.0;
        QTest::newRow("no quota, not testing: no bar") << false << 3 << 12 << qint64(0) << 0.0 << false << 0.0;
    }
    void cardChipsAndBar()
    {
        QFETCH(bool, testing);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(qint64, quota);
        QFETCH(double, usedFraction);
        QFETCH(bool, shown);
        QFETCH(double, value);
        QCOMPARE(Rules::barShown(testing, quota), shown);
        // The value is checked only where a bar is drawn, so the 0.0 in the last row is just a
        // filler.
        if (shown)
            QCOMPARE(Rules::barValue(testing, done, total, usedFraction), value);
    }

    // The servers chip lowers the case of its label, while the testing line keeps it as given. An
    // online count of zero yields an empty text instead of "0 online".
    void chipTexts()
    {
        QCOMPARE(Rules::serversChip(12, QStringLiteral("Servers")), QStringLiteral("12 servers"));
        QCOMPARE(Rules::onlineChip(3, QStringLiteral("online")), QStringLiteral("3 online"));
        QCOMPARE(Rules::onlineChip(0, QStringLiteral("online")), QString());
        QCOMPARE(Rules::testingLine(QStringLiteral("Testing servers"), 3, 12),
                 QStringLiteral("Testing servers 3 / 12"));
    }

    // The order of the cases matters: pending wins even over a known ping of 40, then a missing
    // value means untested, then zero or less means failed. The measured rows pin the colour
    // steps, with 299 the last good value and 300 already medium. QColor() is an invalid colour
    // and does not equal black, so spinner and untested must carry no colour at all.
    void latencyLabel_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<std::optional<int>>("ping");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        using K = Rules::LatencyKind;
        QTest::newRow("waiting in a run") << true << std::optional<int>(40) << int(K::spinner) << "" << QColor();
        QTest::newRow("never tested") << false << std::optional<int>() << int(K::untested) << "" << QColor();
        QTest::newRow("failed") << false << std::optional<int>(-1) << int(K::failed) << "" << QColor(0xFFF26B6B);
        QTest::newRow("zero is a failure")
            << false << std::optional<int>(0) << int(K::failed) << "" << QColor(0xFFF26B6B);
        QTest::newRow("good") << false << std::optional<int>(299) << int(K::measured) << "299 ms" << QColor(0xFF30D18A);
        QTest::newRow("medium") << false << std::optional<int>(300) << int(K::measured) << "300 ms"
                                << QColor(0xFFF5B942);
        QTest::newRow("poor") << false << std::optional<int>(800) << int(K::measured) << "800 ms" << QColor(0xFFF26B6B);
    }
    void latencyLabel()
    {
        QFETCH(bool, pending);
        QFETCH(std::optional<int>, ping);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const Rules::LatencyLabel label = Rules::latencyLabel(pending, ping);
        QCOMPARE(int(label.kind), kind);
        QCOMPARE(label.text, text);
        QCOMPARE(label.color, color);
    }

    // The test passes "b" as the newly chosen server. The hint line is added only if the
    // connection was active and the previous selection differs from "b"; an empty optional counts
    // as different.
    void fastestMessage_data()
    {
        QTest::addColumn<bool>("wasActive");
        QTest::addColumn<std::optional<QString>>("previous");
        QTest::addColumn<QString>("text");
        const QString base = QStringLiteral("Fastest: Tokyo (42 ms)");
        QTest::newRow("not connected") << false << std::optional<QString>("a") << base;
        QTest::newRow("connected, same server") << true << std::optional<QString>("b") << base;
        QTest::newRow("connected, another server") << true << std::optional<QString>("a") << base + "\nHint";
        QTest::newRow("connecting, nothing selected before") << true << std::optional<QString>() << base + "\nHint";
    }
    void fastestMessage()
    {
        QFETCH(bool, wasActive);
        QFETCH(std::optional<QString>, previous);
        QFETCH(QString, text);
        QCOMPARE(Rules::fastestMessage(QStringLiteral("Fastest"), QStringLiteral("Tokyo"), 42, wasActive, previous,
                                       QStringLiteral("b"), QStringLiteral("Hint")),
                 text);
    }

    // An unusable name comes back as an empty optional, not as an empty string, so the caller can
    // tell "no rename" from a new name. Inner spaces survive the trimming.
    void renameTo_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("trimmed") << "  Tokyo 2 " << std::optional<QString>("Tokyo 2");
        QTest::newRow("spaces only") << "   " << std::optional<QString>();
        QTest::newRow("empty") << "" << std::optional<QString>();
    }
    void renameTo()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, name);
        QCOMPARE(Rules::renameTo(typed), name);
    }
};

QTEST_GUILESS_MAIN(TestServerScreenRules)
#include "tst_server_screen_rules.moc"
