// What the home screen shows for the connection: status, timer, rates, the connect button, the
// free-server notice and the server card's flag and title.

#include "installed_texts.h"
#include "rules_samples.h"
#include "ui/rules/home_status.h"

#include <QTest>

using namespace std::chrono_literals;

// Checks the HomeStatus functions, which map the VPN state and a few inputs to the values the home
// screen draws. The tables name a server by a short word, and pick() turns that word into a
// pointer to one of three shared constants, or into null when nothing is selected. Remaining time,
// duration and speed are handed in as arguments, so no connection has to run. Labels are compared
// in English, which is why initTestCase installs the texts before the tables are used.
Q_DECLARE_METATYPE(VpnState)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

// These are built before main runs, so before initTestCase installs the texts. They live until the
// program ends, which keeps the pointers from pick() valid in each row.
const VpnConfig freeServer = samples::freeServer();
const VpnConfig keyServer = samples::keyServer();
const VpnConfig otherServer = samples::otherServer();

// Any word other than the three gives null, and the tables use the empty string for that. A
// misspelt word in a row would therefore test the case of nothing selected.
const VpnConfig *pick(const QString &which)
{
    if (which == QLatin1String("free"))
        return &freeServer;
    if (which == QLatin1String("key"))
        return &keyServer;
    if (which == QLatin1String("other"))
        return &otherServer;
    return nullptr;
}

} // namespace

class TestHomeStatus : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledTexts> _texts;

private Q_SLOTS:
    void initTestCase()
    {
        _texts = std::make_unique<InstalledTexts>();
        QVERIFY(_texts->ok());
    }
    void cleanupTestCase() { _texts.reset(); }

    void status_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // Only the "Not Connected" colour comes from the palette; the others are fixed values.
        // status() has to ask for the palette with the same argument, or the first row would
        // compare two different ones.
        const OrvikPalette palette = OrvikPalette::of(true);
        QTest::newRow("disconnected") << VpnState::disconnected << "Not Connected" << palette.subText;
        // The ellipsis is a single character outside ASCII, hence the u8 literal. Connecting and
        // disconnecting share one colour, as both are passing states.
        QTest::newRow("connecting") << VpnState::connecting << u8"Connecting…" << QColor(0xF5, 0xB9, 0x42);
        QTest::newRow("connected") << VpnState::connected << "Connected" << QColor(0x30, 0xD1, 0x8A);
        QTest::newRow("disconnecting") << VpnState::disconnecting << u8"Disconnecting…" << QColor(0xF5, 0xB9, 0x42);
    }
    void status()
    {
        QFETCH(VpnState, state);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const HomeStatus::Status s = HomeStatus::status(state, OrvikPalette::of(true));
        QCOMPARE(s.text, text);
        QCOMPARE(s.color, color);
    }

    void timer_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<std::chrono::milliseconds>("freeRemaining");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("alarm");
        const auto connected = VpnState::connected;
        // This row and the next fix the edge of the alarm: 299 s is below five minutes and raises
        // it, exactly 300 s does not. The explicit milliseconds give the value the type of its
        // column.
        QTest::newRow("free, 299 s left: alarm")
            << connected << "free" << std::chrono::milliseconds(299s) << true << "00:04:59" << true;
        QTest::newRow("free, 300 s left: normal")
            << connected << "free" << std::chrono::milliseconds(300s) << true << "00:05:00" << false;
        // A full 30 minutes would read 00:30:00, but the display is capped one second lower, so
        // the countdown starts at 00:29:59.
        QTest::newRow("free, just started: capped")
            << connected << "free" << std::chrono::milliseconds(30min) << true << "00:29:59" << false;
        // 1,799,400 ms is 1799.4 s. The fraction is dropped, leaving 1799 s, or 29 minutes and 59
        // seconds.
        QTest::newRow("free, a moment in")
            << connected << "free" << std::chrono::milliseconds(1'799'400) << true << "00:29:59" << false;
        // Rounding down shows zero while half a second is still left, and the alarm stays on down
        // to the end.
        QTest::newRow("free, half a second left") << connected << "free" << 500ms << true << "00:00:00" << true;
        QTest::newRow("free, nothing left") << connected << "free" << 0ms << true << "00:00:00" << true;
        // The free time is ignored for this server, and the duration text passed to timer() is
        // shown as it is, even with three digits for the hours.
        QTest::newRow("other server: the service's duration")
            << connected << "other" << std::chrono::milliseconds(30min) << true << "100:00:00" << false;
        // Zero is shown here without an alarm, while a connected free server at zero does raise
        // it. The state has to be looked at before the remaining time.
        QTest::newRow("not connected") << VpnState::disconnected << "free" << std::chrono::milliseconds(30min) << true
                                       << "00:00:00" << false;
        QTest::newRow("connecting: not yet counting")
            << VpnState::connecting << "other" << std::chrono::milliseconds(30min) << true << "00:00:00" << false;
        QTest::newRow("nothing selected")
            << VpnState::disconnected << "" << std::chrono::milliseconds(30min) << true << "00:00:00" << false;
        // Hiding is separate from the text: the duration is still filled in, and only the shown
        // flag is false.
        QTest::newRow("bought key: hidden")
            << connected << "key" << std::chrono::milliseconds(30min) << false << "100:00:00" << false;
    }
    void timer()
    {
        QFETCH(VpnState, state);
        QFETCH(QString, selected);
        QFETCH(std::chrono::milliseconds, freeRemaining);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(bool, alarm);
        // The duration is the same in each row, so an expected "100:00:00" means that this
        // argument was used rather than the free time.
        const HomeStatus::Timer t = HomeStatus::timer(state, pick(selected), freeRemaining, "100:00:00");
        QCOMPARE(t.shown, shown);
        QCOMPARE(t.text, text);
        QCOMPARE(t.alarm, alarm);
    }

    void boughtKey()
    {
        QVERIFY(HomeStatus::isBoughtKey(&keyServer));
        QVERIFY(!HomeStatus::isBoughtKey(&freeServer));
        QVERIFY(!HomeStatus::isBoughtKey(&otherServer));
        // With no server selected the answer is false, so callers may pass the null that pick()
        // returns.
        QVERIFY(!HomeStatus::isBoughtKey(nullptr));
        // A server on an own address whose name says free is a free server, not a key.
        const VpnConfig freeNamed = samples::keyServer("FREE node");
        QVERIFY(!HomeStatus::isBoughtKey(&freeNamed));
    }

    void rate_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::newRow("connected") << VpnState::connected << "2.0 KB/s"
                                   << "2.0"
                                   << "KB/s";
        QTest::newRow("bytes") << VpnState::connected << "512 B/s"
                               << "512"
                               << "B/s";
        // "1 2 3" becomes the value "1" and the unit "2 3": whatever follows the first space stays
        // together.
        QTest::newRow("split at the first space only") << VpnState::connected << "1 2 3"
                                                       << "1"
                                                       << "2 3";
        // With no space to split at, the whole text becomes the value and the unit is left empty.
        QTest::newRow("no space: all value") << VpnState::connected << "fast"
                                             << "fast"
                                             << "";
        // The speed passed in is ignored unless connected, so an old reading cannot linger on the
        // screen after a disconnect.
        QTest::newRow("not connected") << VpnState::disconnected << "2.0 KB/s"
                                       << "0"
                                       << "B/s";
        QTest::newRow("connecting") << VpnState::connecting << "2.0 KB/s"
                                    << "0"
                                    << "B/s";
    }
    void rate()
    {
        QFETCH(VpnState, state);
        QFETCH(QString, speed);
        QFETCH(QString, value);
        QFETCH(QString, unit);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(HomeStatus::rate(state, speed), (HomeStatus::Rate{value, unit}));
    }

    void pill_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<bool>("locked");
        // The icon travels as an int, so PillIcon needs no metatype declaration; both sides of the
        // comparison are cast.
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("accent");
        QTest::addColumn<double>("opacity");
        using I = HomeStatus::PillIcon;
        QTest::newRow("disconnected") << VpnState::disconnected << false << int(I::bolt) << "Connect" << true << 1.0;
        // Compared with the row above, the lock only dims the button to 0.55 and, as pill()
        // checks, disables it. Icon, label and accent fill still follow the state.
        QTest::newRow("disconnected, locked")
            << VpnState::disconnected << true << int(I::bolt) << "Connect" << true << 0.55;
        QTest::newRow("connecting") << VpnState::connecting << true << int(I::spinner) << u8"Connecting…" << false
                                    << 0.55;
        QTest::newRow("connected") << VpnState::connected << false << int(I::power) << "Disconnect" << false << 1.0;
        QTest::newRow("disconnecting") << VpnState::disconnecting << true << int(I::spinner) << u8"Disconnecting…"
                                       << false << 0.55;
    }
    void pill()
    {
        QFETCH(VpnState, state);
        QFETCH(bool, locked);
        QFETCH(int, icon);
        QFETCH(QString, label);
        QFETCH(bool, accent);
        QFETCH(double, opacity);
        const HomeStatus::Pill p = HomeStatus::pill(state, locked);
        QCOMPARE(int(p.icon), icon);
        QCOMPARE(p.label, label);
        QCOMPARE(p.accentFill, accent);
        // There is no column for enabled because it must be the opposite of locked in each state.
        QCOMPARE(p.enabled, !locked);
        QCOMPARE(p.opacity, opacity);
    }

    void freeNotice_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("shown");
        // The only row that expects the notice: it takes both the connected state and a server
        // that is neither the own free one nor a bought key.
        QTest::newRow("connected, other provider") << VpnState::connected << "other" << true;
        QTest::newRow("connected, own free server") << VpnState::connected << "free" << false;
        QTest::newRow("connected, bought key") << VpnState::connected << "key" << false;
        QTest::newRow("connecting, other provider") << VpnState::connecting << "other" << false;
        QTest::newRow("disconnected, other provider") << VpnState::disconnected << "other" << false;
        // A null server while connected must give false, not be taken for another provider.
        QTest::newRow("connected, nothing selected") << VpnState::connected << "" << false;
    }
    void freeNotice()
    {
        QFETCH(VpnState, state);
        QFETCH(QString, selected);
        QFETCH(bool, shown);
        QCOMPARE(HomeStatus::freeNoticeShown(state, pick(selected)), shown);
    }

    void card()
    {
        // The two code points are the regional indicators D and E, which together are drawn as the
        // German flag.
        const QString de = QString::fromUtf8("\U0001F1E9\U0001F1EA");
        QCOMPARE(HomeStatus::cardFlag(&otherServer, de, true), de);
        QCOMPARE(HomeStatus::cardFlag(&otherServer, de, false), de);
        // Without a flag passed in, the last argument decides: false falls back to the server's
        // own flag, here the indicators S and G, and true leaves the flag empty. When a flag is
        // passed, as in the two lines above, that argument makes no difference.
        QCOMPARE(HomeStatus::cardFlag(&otherServer, QString(), false), QString::fromUtf8("\U0001F1F8\U0001F1EC"));
        QCOMPARE(HomeStatus::cardFlag(&otherServer, QString(), true), QString());
        // A missing server gives no flag even though one was passed in, so a flag never stands
        // beside the "No server yet" title.
        QCOMPARE(HomeStatus::cardFlag(nullptr, de, false), QString());
        QCOMPARE(HomeStatus::cardTitle(nullptr), QStringLiteral("No server yet"));
        QCOMPARE(HomeStatus::cardTitle(&otherServer), QStringLiteral("Tokyo 1"));
        QCOMPARE(HomeStatus::freeLabelColor(true), QColor(0xFF, 0xD6, 0x6B));
        QCOMPARE(HomeStatus::freeLabelColor(false), QColor(0xE0, 0xA1, 0x00));
    }
};

// QColor is a plain value, so even the colour checks run without a GUI application.
QTEST_GUILESS_MAIN(TestHomeStatus)
#include "tst_home_status.moc"
