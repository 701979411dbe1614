// The numbers of the account rules: session limits and the warning, the plan re-check spacing,
// usage samples, the forced-stop spacing and the age that makes a subscription due for update.

#include "service/auto_update_policy.h"
#include "service/connection_controller.h"
#include "service/session_policy.h"
#include "service/usage_meter.h"

#include <QTest>

using Verdict = SessionPolicy::Verdict;

namespace {

// All the rules take the current time as an argument, so each test measures from this fixed moment
// and adds an offset. No test waits or reads the real clock.
const QDateTime t0(QDate(2026, 3, 1), QTime(8, 0));

// Despite its name, this returns milliseconds, the unit addMSecs takes: sec(0, 29, 59) is 1799 *
// 1000 = 1799000. The qint64 cast comes first so that the whole product is computed in 64 bits.
qint64 sec(int h, int m, int s = 0)
{
    return (qint64(h) * 3600 + m * 60 + s) * 1000;
}

} // namespace

class TestSessionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A free session ends at 30 minutes, any other at 18 hours, and both limits are inclusive. The
    // initialisers follow the order end, warn, checkAccount; a Verdict with only a reason leaves
    // the other two at their defaults, so an ending session is also checked for not warning.
    void sessionLimits_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<bool>("free");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<Verdict>("expected");
        const Verdict nothing{};
        const Verdict check{std::nullopt, false, true};
        const Verdict warn{std::nullopt, true, true};
        QTest::newRow("free at 29:59 runs on, unwarned and unchecked") << sec(0, 29, 59) << true << false << nothing;
        QTest::newRow("free at 30:00 ends") << sec(0, 30) << true << false << Verdict{DisconnectReason::freeTimeUp};
        QTest::newRow("free long past its end") << sec(5, 0) << true << false << Verdict{DisconnectReason::freeTimeUp};
        // At 17:55 a session that is not free would be inside its warning window. The free limit
        // was passed long before, so it has to win over the warning.
        QTest::newRow("free never warned near 17:50")
            << sec(17, 55) << true << false << Verdict{DisconnectReason::freeTimeUp};
        QTest::newRow("other at 30:00 runs on") << sec(0, 30) << false << false << check;
        QTest::newRow("other at 17:49:59 not yet warned") << sec(17, 49, 59) << false << false << check;
        // The warning starts ten minutes before the end, at 64200000 of 64800000 ms. The rule is
        // static and keeps no memory: the caller passes in whether it has already warned, and with
        // that flag set the same window only asks for the account check.
        QTest::newRow("other at 17:50 warns") << sec(17, 50) << false << false << warn;
        QTest::newRow("other at 17:55 already warned") << sec(17, 55) << false << true << check;
        QTest::newRow("other at 17:59:59 runs on") << sec(17, 59, 59) << false << true << check;
        QTest::newRow("other at 18:00 ends") << sec(18, 0) << false << true << Verdict{DisconnectReason::sessionLimit};
        // A negative elapsed time must neither end the session nor warn; the account check is
        // still requested.
        QTest::newRow("clock set back") << -sec(1, 0) << false << false << check;
    }
    void sessionLimits()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(bool, free);
        QFETCH(bool, warned);
        QFETCH(Verdict, expected);
        const Verdict v = SessionPolicy::check(t0, t0.addMSecs(elapsedMs), free, warned);
        // Comparing field by field makes a failure name the part of the verdict that differs.
        QCOMPARE(v.end, expected.end);
        QCOMPARE(v.warn, expected.warn);
        QCOMPARE(v.checkAccount, expected.checkAccount);
    }

    // The countdown runs only when connected, free and started all hold. If one is missing, the
    // result is the full 30 minutes and not zero. Ten minutes in leaves 1800000 - 600000 = 1200000
    // ms, and past the end the result stays at zero instead of turning negative.
    void freeRemaining_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("free");
        QTest::addColumn<bool>("started");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<qint64>("expectedMs");
        QTest::newRow("disconnected") << false << true << true << sec(0, 10) << sec(0, 30);
        QTest::newRow("not free") << true << false << true << sec(0, 10) << sec(0, 30);
        QTest::newRow("no session clock") << true << true << false << sec(0, 10) << sec(0, 30);
        QTest::newRow("10 minutes in") << true << true << true << sec(0, 10) << sec(0, 20);
        QTest::newRow("at 29:59") << true << true << true << sec(0, 29, 59) << sec(0, 0, 1);
        QTest::newRow("past the end") << true << true << true << sec(0, 31) << qint64(0);
    }
    void freeRemaining()
    {
        QFETCH(bool, connected);
        QFETCH(bool, free);
        QFETCH(bool, started);
        QFETCH(qint64, elapsedMs);
        QFETCH(qint64, expectedMs);
        const auto start = started ? std::optional<QDateTime>(t0) : std::nullopt;
        QCOMPARE(SessionPolicy::freeRemaining(connected, free, start, t0.addMSecs(elapsedMs)).count(), expectedMs);
    }

    // One table drives two independent rules that share the same "last time" input: ten minutes
    // for the account check and 1500 ms for a forced stop. Both allow the action exactly at the
    // limit and when there is no last time.
    void spacings_data()
    {
        QTest::addColumn<bool>("hasLast");
        QTest::addColumn<qint64>("sinceMs");
        QTest::addColumn<bool>("accountDue");
        QTest::addColumn<bool>("forceStopAllowed");
        QTest::newRow("never") << false << qint64(0) << true << true;
        QTest::newRow("just now") << true << qint64(0) << false << false;
        QTest::newRow("1499 ms") << true << qint64(1499) << false << false;
        QTest::newRow("1500 ms") << true << qint64(1500) << false << true;
        QTest::newRow("9:59") << true << sec(0, 9, 59) << false << true;
        QTest::newRow("10:00") << true << sec(0, 10) << true << true;
    }
    void spacings()
    {
        QFETCH(bool, hasLast);
        QFETCH(qint64, sinceMs);
        QFETCH(bool, accountDue);
        QFETCH(bool, forceStopAllowed);
        const auto last = hasLast ? std::optional<QDateTime>(t0) : std::nullopt;
        QCOMPARE(SessionPolicy::accountCheckDue(last, t0.addMSecs(sinceMs)), accountDue);
        QCOMPARE(ConnectionController::forceStopAllowed(last, t0.addMSecs(sinceMs)), forceStopAllowed);
    }

    // The third argument of tick is a rate per second, so bytes are rate * gap / 1000: 1000 over
    // 1500 ms gives 1500. A gap counts only above zero and up to 5000 ms inclusive, which keeps a
    // sleep or a clock change from being billed at the current rate.
    void usageSamples_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("bytes"); // -1: not counted
        QTest::newRow("one second") << qint64(1000) << true << 1000.0;
        QTest::newRow("1.5 seconds") << qint64(1500) << true << 1500.0;
        QTest::newRow("5 seconds still counts") << qint64(5000) << true << 5000.0;
        QTest::newRow("6 seconds after a sleep") << qint64(6000) << true << -1.0;
        QTest::newRow("5.001 seconds") << qint64(5001) << true << -1.0;
        QTest::newRow("same instant") << qint64(0) << true << -1.0;
        QTest::newRow("clock set back") << qint64(-1000) << true << -1.0;
        QTest::newRow("nothing selected") << qint64(1000) << false << -1.0;
    }
    void usageSamples()
    {
        QFETCH(qint64, gapMs);
        QFETCH(bool, selected);
        QFETCH(double, bytes);
        UsageMeter meter;
        QVERIFY(!meter.tick(t0, true, 1000)); // the first tick of a connection has no previous one
        const auto sample = meter.tick(t0.addMSecs(gapMs), selected, 1000);
        if (bytes < 0) {
            QVERIFY(!sample);
        } else {
            // QVERIFY returns from the slot on failure, so the dereference below is reached only
            // when a sample exists.
            QVERIFY(sample);
            QCOMPARE(sample->bytes, bytes);
        }
        // This holds for refused ticks too. After a long gap or a step back, the next tick is
        // measured from the new time, so one bad gap does not spoil those that follow.
        QCOMPARE(meter.lastTick(), t0.addMSecs(gapMs)); // every tick is the next one's previous
    }

    // The tick at i = 10 comes ten seconds late and is not counted. Samples 1 to 9 and 11 to 31
    // make 9 + 21 = 30, so the first save falls on 31; the next thirty, 32 to 61, give the second.
    void usageIsSavedEveryThirtyCountedSamples()
    {
        UsageMeter meter;
        QDateTime now = t0;
        meter.tick(now, true, 1);
        QList<int> saves;
        for (int i = 1; i <= 61; ++i) {
            now = now.addSecs(i == 10 ? 10 : 1); // one gap too long: not a counted sample
            const auto sample = meter.tick(now, true, 1);
            if (sample && sample->save)
                saves.append(i);
        }
        QCOMPARE(saves, QList<int>({31, 61}));
        // After a restart the meter has no previous tick, so a tick one second later yields no
        // sample, although that gap would otherwise count.
        meter.restart();
        QVERIFY(!meter.tick(now.addSecs(1), true, 1));
    }

    // An update is due from an age of exactly three hours, 10800000 ms. A subscription never
    // updated is due at once, while a time stamp in the future gives a negative age and has to
    // wait.
    void autoUpdateAge_data()
    {
        QTest::addColumn<bool>("updated");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("due");
        QTest::newRow("never updated") << false << qint64(0) << true;
        QTest::newRow("2:59:59") << true << sec(2, 59, 59) << false;
        QTest::newRow("2:59") << true << sec(2, 59) << false;
        QTest::newRow("3:00") << true << sec(3, 0) << true;
        QTest::newRow("a week") << true << sec(168, 0) << true;
        QTest::newRow("in the future") << true << -sec(5, 0) << false;
    }
    void autoUpdateAge()
    {
        QFETCH(bool, updated);
        QFETCH(qint64, ageMs);
        QFETCH(bool, due);
        const auto at = updated ? std::optional<QDateTime>(t0) : std::nullopt;
        QCOMPARE(AutoUpdatePolicy::isDue(at, t0.addMSecs(ageMs)), due);
    }
};

// The macro defines main(), so this file is linked as a test program of its own.
QTEST_GUILESS_MAIN(TestSessionRules)
#include "tst_session_rules.moc"
