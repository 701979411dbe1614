// The home screen's lock on its connect controls, driven by a clock the test moves: a press
// locks for 1.5 s, the end of a busy state for 1.2 s more, and a busy state locks by itself.

#include "core/manual_clock.h"
#include "ui/rules/control_lock.h"

#include <QTest>

using namespace std::chrono_literals;

// ControlLock is given the state and the time with each call, so the tests step a ManualClock and
// never wait. Every test starts with a fresh clock and lock and shares nothing with the others.
class TestControlLock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doublePressTogglesOnce()
    {
        ManualClock clock;
        ControlLock lock;
        QVERIFY(!lock.locked(VpnState::disconnected, clock.now()));
        QVERIFY(lock.press(VpnState::disconnected, clock.now()));
        clock.advance(1499ms);
        // At 1499 ms the press is still refused; one millisecond later the lock is over, so its
        // end at 1500 ms is exclusive.
        QVERIFY(!lock.press(VpnState::disconnected, clock.now()));
        clock.advance(1ms);
        QVERIFY(!lock.locked(VpnState::disconnected, clock.now()));
        QVERIFY(lock.press(VpnState::disconnected, clock.now()));
    }

    void pressDoesNotExtendWhileLocked()
    {
        ManualClock clock;
        ControlLock lock;
        QVERIFY(lock.press(VpnState::disconnected, clock.now()));
        clock.advance(1000ms);
        QVERIFY(!lock.press(VpnState::disconnected, clock.now())); // ignored, and no new lock
        // This is 1500 ms after the first press. Had the refused press at 1000 ms started a new
        // lock, the controls would stay locked until 2500 ms.
        clock.advance(500ms);
        QVERIFY(!lock.locked(VpnState::disconnected, clock.now()));
    }

    void busyStatesLock()
    {
        ManualClock clock;
        ControlLock lock;
        // No press came before this: the state passed in is enough to lock, and the same lock
        // object is open again once asked about a quiet state.
        QVERIFY(lock.locked(VpnState::connecting, clock.now()));
        QVERIFY(lock.locked(VpnState::disconnecting, clock.now()));
        QVERIFY(!lock.locked(VpnState::connected, clock.now()));
        QVERIFY(!lock.press(VpnState::connecting, clock.now()));
    }

    void afterBusyLocksFor1200ms()
    {
        ManualClock clock;
        ControlLock lock;
        QCOMPARE(lock.observe(VpnState::disconnected, clock.now()), ControlLock::Change{}); // first: remembered
        QVERIFY(lock.press(VpnState::disconnected, clock.now()));
        // The first flag of Change reports a new state, the second the arrival at connected, the
        // third the arrival at disconnected.
        QCOMPARE(lock.observe(VpnState::connecting, clock.now()), (ControlLock::Change{true, false, false}));
        clock.advance(3s);
        // The lock from the press ran out at 1.5 s, so the lock checked below can come only from
        // leaving the busy state at 3 s; it ends at 4.2 s.
        QCOMPARE(lock.observe(VpnState::connected, clock.now()), (ControlLock::Change{true, true, false}));
        clock.advance(1199ms);
        QVERIFY(lock.locked(VpnState::connected, clock.now()));
        // One millisecond of the lock is left and recheckIn() adds 50 ms, so that a timer set with
        // it fires after the lock has ended.
        QCOMPARE(lock.recheckIn(clock.now()), std::optional(51ms));
        clock.advance(1ms);
        QVERIFY(!lock.locked(VpnState::connected, clock.now()));
        QCOMPARE(lock.recheckIn(clock.now()), std::nullopt);
    }

    void leavingAQuietStateDoesNotLock()
    {
        ManualClock clock;
        ControlLock lock;
        lock.observe(VpnState::connected, clock.now());
        // Connected straight to disconnected (the core died): no busy state before, no lock.
        QCOMPARE(lock.observe(VpnState::disconnected, clock.now()), (ControlLock::Change{true, false, true}));
        QVERIFY(!lock.locked(VpnState::disconnected, clock.now()));
        // Seeing the same state again is no change, so all flags stay false and a repeated report
        // can't trigger anything twice.
        QCOMPARE(lock.observe(VpnState::disconnected, clock.now()), ControlLock::Change{});
    }

    void disconnectingToDisconnected()
    {
        ManualClock clock;
        ControlLock lock;
        // Even a first observation is remembered as the previous state, which is why the next call
        // counts as leaving a busy state and locks.
        lock.observe(VpnState::disconnecting, clock.now());
        QCOMPARE(lock.observe(VpnState::disconnected, clock.now()), (ControlLock::Change{true, false, true}));
        QVERIFY(lock.locked(VpnState::disconnected, clock.now()));
        QCOMPARE(lock.lastState(), std::optional(VpnState::disconnected));
    }

    void recheckAfterPress()
    {
        ManualClock clock;
        ControlLock lock;
        QCOMPARE(lock.recheckIn(clock.now()), std::nullopt); // the epoch: no lock
        lock.press(VpnState::disconnected, clock.now());
        // The full 1500 ms plus the 50 ms margin; after another 1000 ms, 500 + 50 = 550 ms remain.
        QCOMPARE(lock.recheckIn(clock.now()), std::optional(1550ms));
        clock.advance(1000ms);
        QCOMPARE(lock.recheckIn(clock.now()), std::optional(550ms));
    }
};

QTEST_APPLESS_MAIN(TestControlLock)
#include "tst_control_lock.moc"
