// The home screen's message bars: each disconnect reason, the plan warning when connecting,
// and the session warning with its action, in the order one notification shows them.

#include "installed_texts.h"
#include "ui/rules/home_messages.h"

#include <QTest>

// Runs table-driven checks on the HomeMessages functions, which turn a disconnect reason, a tunnel
// result, a subscription or a notification into bars. Each slot ending in _data fills a table, and
// QTest then runs the slot of the same name once per row, reading the columns by name. Rows that
// expect no bar carry an empty text. Expected texts are written out in English, so the texts
// installed by initTestCase must be in place before the first row runs. The metatype declarations
// let these types travel through the QTest columns.
Q_DECLARE_METATYPE(std::optional<DisconnectReason>)
Q_DECLARE_METATYPE(VpnState)
Q_DECLARE_METATYPE(TunnelWatch::Health)
Q_DECLARE_METATYPE(TunnelWatch::Failure)

class TestHomeMessages : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledTexts> _texts;

private Q_SLOTS:
    // QTest calls this once before the first test function, and a failed check here keeps the test
    // functions from running, so missing texts show up as one failure instead of one in each
    // table.
    void initTestCase()
    {
        _texts = std::make_unique<InstalledTexts>();
        QVERIFY(_texts->ok());
    }
    void cleanupTestCase() { _texts.reset(); }

    void reasons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("sessionLimit")
            << "sessionLimit"
            << "Disconnected automatically after 18 hours to save your data. Tap Connect to use it again.";
        QTest::newRow("accountEnded") << "accountEnded"
                                      << "Your plan has ended, so the VPN was disconnected.";
        QTest::newRow("freeTimeUp") << "freeTimeUp"
                                    << "Your free 30 minutes are over. Connect again, or get Premium.";
        // An empty name and a name that matches no reason both have to end without a bar.
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("unknown") << "somethingElse"
                                 << "";
    }
    void reasons()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const auto bar = HomeMessages::forReason(HomeMessages::reasonNamed(name));
        // Whether a bar exists is compared first. Without this line a missing bar would skip the
        // block below and the row would pass unnoticed.
        QCOMPARE(bar.has_value(), !text.isEmpty());
        if (bar) {
            QCOMPARE(bar->text, text);
            // The reasons in this table give plain notices with nothing to press, unlike the bar
            // for coreStopped, which is persistent and has an action.
            QVERIFY(bar->action.isEmpty());
            QVERIFY(!bar->persistent);
        }
    }

    void coreStopped_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("bySignal");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // The first line of the text names the exit, then each line of output follows after a line
        // break, so two lines of output make a text of three lines.
        QTest::newRow("exit code with its last lines")
            << 23 << false << QStringList{"Failed to start: port in use", "main: exiting"}
            << "The core stopped unexpectedly (exit code 23).\nFailed to start: port in use\nmain: exiting";
        // bySignal changes the wording: 9 is shown as a signal here and would otherwise be shown
        // as an exit code. With no output the text ends after the full stop, without a trailing
        // line break.
        QTest::newRow("killed, silent") << 9 << true << QStringList{}
                                        << "The core stopped unexpectedly (ended by signal 9).";
        QTest::newRow("exit 0 is still unexpected")
            << 0 << false << QStringList{"done"} << "The core stopped unexpectedly (exit code 0).\ndone";
    }
    void coreStopped()
    {
        QFETCH(int, code);
        QFETCH(bool, bySignal);
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        // The exit details travel beside the reason, since the text is built from them. The
        // reasons in the other table have fixed texts and are passed alone.
        const auto bar =
            HomeMessages::forReason(DisconnectReason::coreStopped, DesktopEngine::CoreExit{code, bySignal, lines});
        // A failed QVERIFY leaves the function, so the lines below dereference the bar only when
        // there is one.
        QVERIFY(bar);
        QCOMPARE(bar->text, text);
        // An error that stays until the user copies it for a report, or another bar comes.
        QVERIFY(bar->error);
        QVERIFY(bar->persistent);
        QCOMPARE(bar->action, QStringLiteral("Copy"));
        // The copied text is the whole bar text, including the output lines, so a report holds
        // what the user saw.
        QCOMPARE(bar->copyText, text);
        // The name is checked here because the table of reasons() has no row for coreStopped.
        QCOMPARE(HomeMessages::reasonNamed(QStringLiteral("coreStopped")),
                 std::optional(DisconnectReason::coreStopped));
    }

    void tunnelBar_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<TunnelWatch::Health>("health");
        QTest::addColumn<TunnelWatch::Failure>("failure");
        QTest::addColumn<QString>("text");
        // The opening is the same for each failure and only the ending depends on the Failure
        // value. It is a QString so that + joins it with the literals below.
        const QString lead = "Connected to the core, but the server does not answer: ";
        using H = TunnelWatch::Health;
        using F = TunnelWatch::Failure;
        QTest::newRow("refused") << VpnState::connected << H::silent << F::refused
                                 << lead + "it refuses the connection";
        QTest::newRow("timed out") << VpnState::connected << H::silent << F::timedOut
                                   << lead + "no answer within 5 seconds";
        QTest::newRow("not found") << VpnState::connected << H::silent << F::notFound
                                   << lead + "its address cannot be found";
        QTest::newRow("unreachable") << VpnState::connected << H::silent << F::unreachable
                                     << lead + "the network cannot reach it";
        QTest::newRow("working") << VpnState::connected << H::working << F::none << "";
        QTest::newRow("cannot be judged") << VpnState::connected << H::unknown << F::none << "";
        // Differs from the "refused" row only in the state, which shows that a silent server gives
        // a bar while connected but not while disconnecting.
        QTest::newRow("silent but disconnecting") << VpnState::disconnecting << H::silent << F::refused << "";
    }
    void tunnelBar()
    {
        QFETCH(VpnState, state);
        QFETCH(TunnelWatch::Health, health);
        QFETCH(TunnelWatch::Failure, failure);
        QFETCH(QString, text);
        const auto bar = HomeMessages::tunnelBar(state, health, failure);
        // A missing bar is turned into an empty string, so one comparison covers both the rows
        // with a bar and those without.
        QCOMPARE(bar ? bar->text : QString(), text);
        if (bar) {
            QVERIFY(bar->error);
            QCOMPARE(bar->tag, HomeMessages::tunnelTag());
        }
    }

    // This bar must stay until it is answered, because its action is what extends the session. The
    // oneNotification table expects the same text.
    void sessionWarning()
    {
        const HomeMessages::Bar bar = HomeMessages::sessionWarning();
        QCOMPARE(bar.text, QStringLiteral("To save your data, this session ends in 10 minutes."));
        QCOMPARE(bar.action, QStringLiteral("Keep connected"));
        QVERIFY(bar.persistent);
        QVERIFY(bar.extendsSession);
    }

    void planWarning_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<bool>("hasSubscription");
        QTest::addColumn<int>("expiresInDays");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("text");
        // The amounts need 64 bits: 10 * gb is 10,737,418,240, more than a 32-bit int holds. QTest
        // also wants each value to have its column's type, hence 0LL rather than 0.
        const qint64 gb = 1024LL * 1024 * 1024;
        QTest::newRow("expired") << VpnState::disconnected << true << -1 << 10 * gb << 0LL << "Expired";
        // Both conditions hold here, and the expected text fixes their order: expiry wins over
        // used-up data.
        QTest::newRow("expired and out of data: expired first")
            << VpnState::disconnected << true << -1 << 10 * gb << 10 * gb << "Expired";
        QTest::newRow("out of data") << VpnState::disconnected << true << 5 << 10 * gb << 10 * gb << "Out of data";
        QTest::newRow("over the quota") << VpnState::disconnected << true << 5 << 10 * gb << 11 * gb << "Out of data";
        // One byte below the limit gives no warning, while the row with exactly 10 * gb used does,
        // so the limit counts as reached when used equals total.
        QTest::newRow("just under the quota") << VpnState::disconnected << true << 5 << 10 * gb << 10 * gb - 1 << "";
        // A total of 0 means there is no quota, so 50 GB used must not count as being over it.
        QTest::newRow("no quota, used a lot") << VpnState::disconnected << true << 5 << 0LL << 50 * gb << "";
        QTest::newRow("no expiry") << VpnState::disconnected << true << 0 << 0LL << 0LL << "";
        // The -1 would mean expired, but without a subscription a null pointer is passed and
        // nothing is warned about.
        QTest::newRow("no subscription") << VpnState::disconnected << false << -1 << 0LL << 0LL << "";
        QTest::newRow("connected: disconnecting needs no warning")
            << VpnState::connected << true << -1 << 10 * gb << 10 * gb << "";
        QTest::newRow("connecting: pressing cancels, still warned")
            << VpnState::connecting << true << -1 << 0LL << 0LL << "Expired";
    }
    void planWarning()
    {
        QFETCH(VpnState, state);
        QFETCH(bool, hasSubscription);
        QFETCH(int, expiresInDays);
        QFETCH(qint64, total);
        QFETCH(qint64, used);
        QFETCH(QString, text);
        // The current time is fixed and handed in, so the result does not depend on the day the
        // test runs. With -1 the plan ended exactly one day before it, with 5 it has five days
        // left.
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        Subscription s;
        s.total = total;
        s.download = used;
        // In the table 0 stands for no expiry and leaves the field unset, so a plan that ends at
        // this very moment cannot be written as a row.
        if (expiresInDays != 0)
            s.expire = now.addDays(expiresInDays);
        const auto bar = HomeMessages::planWarning(state, hasSubscription ? &s : nullptr, now);
        QCOMPARE(bar ? bar->text : QString(), text);
    }

    void oneNotification_data()
    {
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("nowDisconnected");
        QTest::addColumn<std::optional<DisconnectReason>>("reason");
        QTest::addColumn<QStringList>("texts");
        const QString warn = "To save your data, this session ends in 10 minutes.";
        const QString limit =
            "Disconnected automatically after 18 hours to save your data. Tap Connect to use it again.";
        QTest::newRow("nothing") << false << false << std::optional<DisconnectReason>() << QStringList{};
        QTest::newRow("warning only") << true << false << std::optional<DisconnectReason>() << QStringList{warn};
        QTest::newRow("disconnected by the limit")
            << false << true << std::optional(DisconnectReason::sessionLimit) << QStringList{limit};
        // Both texts are expected, the warning first. If the order were reversed, the warning
        // would end up replacing the news that the connection is gone.
        QTest::newRow("warning, then the limit replaces it")
            << true << true << std::optional(DisconnectReason::sessionLimit) << QStringList{warn, limit};
        QTest::newRow("disconnected without a reason")
            << false << true << std::optional<DisconnectReason>() << QStringList{};
        // A reason alone is not enough: the notification must also report the disconnect before
        // its text is shown.
        QTest::newRow("a reason but still connected: not shown")
            << false << false << std::optional(DisconnectReason::freeTimeUp) << QStringList{};
    }
    void oneNotification()
    {
        QFETCH(bool, warning);
        QFETCH(bool, nowDisconnected);
        QFETCH(std::optional<DisconnectReason>, reason);
        QFETCH(QStringList, texts);
        // Only nowDisconnected varies between rows. It fills the first and the last field, while
        // the middle one stays false.
        const ControlLock::Change change{nowDisconnected, false, nowDisconnected};
        QStringList got;
        for (const HomeMessages::Bar &bar : HomeMessages::onNotification(warning, change, reason))
            got.append(bar.text);
        // Comparing whole lists checks the number of bars and their order together.
        QCOMPARE(got, texts);
    }
};

QTEST_GUILESS_MAIN(TestHomeMessages)
#include "tst_home_messages.moc"
