// The tray's decisions: the icon per state, the menu's entries, what closing the window does,
// and which ends of a connection raise a desktop notice, in both languages.

#include "installed_texts.h"
#include "ui/rules/tray_rules.h"

#include <QTest>

Q_DECLARE_METATYPE(VpnState)
Q_DECLARE_METATYPE(std::optional<DisconnectReason>)

using Icon = TrayRules::Icon;
Q_DECLARE_METATYPE(Icon)

class TestTrayRules : public QObject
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

    void icon_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<Icon>("icon");
        QTest::newRow("disconnected") << VpnState::disconnected << Icon::disconnected;
        QTest::newRow("connecting") << VpnState::connecting << Icon::connecting;
        QTest::newRow("connected") << VpnState::connected << Icon::connected;
        QTest::newRow("disconnecting: still changing") << VpnState::disconnecting << Icon::connecting;
    }
    void icon()
    {
        QFETCH(VpnState, state);
        QFETCH(Icon, icon);
        QCOMPARE(TrayRules::iconFor(state), icon);
    }

    void menu_data()
    {
        QTest::addColumn<VpnState>("state");
        QTest::addColumn<bool>("hasSelection");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ready") << VpnState::disconnected << true << "Tokyo"
                               << "Connect" << true;
        QTest::newRow("nothing to connect to") << VpnState::disconnected << false << "No server yet"
                                               << "Connect" << false;
        QTest::newRow("connecting: can be stopped") << VpnState::connecting << true << "Tokyo"
                                                    << "Disconnect" << true;
        QTest::newRow("connected") << VpnState::connected << true << "Tokyo"
                                   << "Disconnect" << true;
        QTest::newRow("disconnecting: wait") << VpnState::disconnecting << true << "Tokyo"
                                             << "Connect" << false;
    }
    void menu()
    {
        QFETCH(VpnState, state);
        QFETCH(bool, hasSelection);
        QFETCH(QString, server);
        QFETCH(QString, toggle);
        QFETCH(bool, enabled);
        const TrayRules::Menu m = TrayRules::menu(state, QStringLiteral("Tokyo"), hasSelection);
        QCOMPARE(m.server, server);
        QCOMPARE(m.toggle, toggle);
        QCOMPARE(m.toggleEnabled, enabled);
        QCOMPARE(m.open, QStringLiteral("Open ORVIK VPN"));
        QCOMPARE(m.quit, QStringLiteral("Quit"));
    }

    void menuInBurmese()
    {
        InstalledTexts burmese(QStringLiteral("my"));
        QVERIFY(burmese.ok());
        const TrayRules::Menu m = TrayRules::menu(VpnState::connected, QStringLiteral("Tokyo"), true);
        QCOMPARE(m.open, QStringLiteral("ORVIK VPN ကို ဖွင့်မည်"));
        QCOMPARE(m.quit, QStringLiteral("ထွက်မည်"));
        QVERIFY(m.toggle != QLatin1String("Disconnect"));
        const auto notice = TrayRules::onStateChange(VpnState::connected, VpnState::disconnected, false, {}, false);
        QVERIFY(notice);
        QCOMPARE(notice->body, QStringLiteral("ချိတ်ဆက်မှု မမျှော်လင့်ဘဲ ရပ်သွားပါသည်။"));
    }

    void close_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("hides");
        QTest::newRow("default: closing ends the client") << false << true << false << false;
        QTest::newRow("kept in the tray") << true << true << false << true;
        QTest::newRow("kept, but no tray to come back from") << true << false << false << false;
        QTest::newRow("Quit in the tray menu") << true << true << true << false;
    }
    void close()
    {
        QFETCH(bool, keep);
        QFETCH(bool, tray);
        QFETCH(bool, quitting);
        QFETCH(bool, hides);
        QCOMPARE(TrayRules::onClose(keep, tray, quitting) == TrayRules::CloseAction::hide, hides);
    }

    void notice_data()
    {
        QTest::addColumn<VpnState>("from");
        QTest::addColumn<VpnState>("to");
        QTest::addColumn<bool>("userEnded");
        QTest::addColumn<std::optional<DisconnectReason>>("reason");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<QString>("body");
        const std::optional<DisconnectReason> none;
        QTest::newRow("core stopped while hidden") << VpnState::connected << VpnState::disconnected << false << none
                                                   << false << "The connection stopped unexpectedly.";
        QTest::newRow("core stopped while the user looks")
            << VpnState::connected << VpnState::disconnected << false << none << true << "";
        QTest::newRow("the user disconnected")
            << VpnState::disconnecting << VpnState::disconnected << true << none << false << "";
        QTest::newRow("session limit")
            << VpnState::disconnecting << VpnState::disconnected << false
            << std::optional<DisconnectReason>(DisconnectReason::sessionLimit) << false
            << "Disconnected automatically after 18 hours to save your data. Tap Connect to use it again.";
        QTest::newRow("plan ended") << VpnState::connected << VpnState::disconnected << false
                                    << std::optional<DisconnectReason>(DisconnectReason::accountEnded) << false
                                    << "Your plan has ended, so the VPN was disconnected.";
        QTest::newRow("a failed attempt is reported by the attempt")
            << VpnState::connecting << VpnState::disconnected << false << none << false << "";
        QTest::newRow("not an end") << VpnState::disconnected << VpnState::connecting << false << none << false << "";
        QTest::newRow("still going") << VpnState::connected << VpnState::disconnecting << false << none << false << "";
    }
    void notice()
    {
        QFETCH(VpnState, from);
        QFETCH(VpnState, to);
        QFETCH(bool, userEnded);
        QFETCH(std::optional<DisconnectReason>, reason);
        QFETCH(bool, seen);
        QFETCH(QString, body);
        const auto notice = TrayRules::onStateChange(from, to, userEnded, reason, seen);
        QCOMPARE(notice.has_value(), !body.isEmpty());
        if (!notice)
            return;
        QCOMPARE(notice->title, QStringLiteral("ORVIK VPN disconnected"));
        QCOMPARE(notice->body, body);
    }
};

QTEST_GUILESS_MAIN(TestTrayRules)
#include "tst_tray_rules.moc"
