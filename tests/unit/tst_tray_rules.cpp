// The tray's decisions: the icon per state, the menu's entries, what closing the window does,
// and which ends of a connection raise a desktop notice, in both languages.

#include "installed_texts.h"
#include "ui/rules/tray_rules.h"

#include <QTest>

// QtTest stores column values by meta-type, so the types have to be declared before the tables
// below use them.
Q_DECLARE_METATYPE(VpnState)
Q_DECLARE_METATYPE(std::optional<DisconnectReason>)

using namespace Qt::StringLiterals;
using Icon = TrayRules::Icon;
Q_DECLARE_METATYPE(Icon)

class TestTrayRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledTexts> _texts;

private Q_SLOTS:
    // Runs once before the other slots. The rows below compare English wording, so the texts stay
    // installed for the whole run; if this check fails, QtTest runs none of the tests.
    void initTestCase()
    {
        _texts = std::make_unique<InstalledTexts>();
        QVERIFY(_texts->ok());
    }
    void cleanupTestCase() { _texts.reset(); }

    // Four states share three icons: disconnecting shows the connecting icon, as both are passing
    // states.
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
        // The test still passes "Tokyo" as the name; without a selection the placeholder must
        // replace it and the toggle is disabled.
        QTest::newRow("nothing to connect to") << VpnState::disconnected << false << "No server yet"
                                               << "Connect" << false;
        // The toggle already offers Disconnect while connecting, so an attempt can be broken off.
        QTest::newRow("connecting: can be stopped") << VpnState::connecting << true << "Tokyo"
                                                    << "Disconnect" << true;
        QTest::newRow("connected") << VpnState::connected << true << "Tokyo"
                                   << "Disconnect" << true;
        // The label has already turned to Connect, but it stays disabled until the disconnection
        // is complete.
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

    // Installs a second language for the length of this scope. QtTest runs slots in the order they
    // are declared, and notice() further down expects English again, so the end of the scope has
    // to bring the first texts back.
    void menuInBurmese()
    {
        InstalledTexts burmese(QStringLiteral("my"));
        QVERIFY(burmese.ok());
        const TrayRules::Menu m = TrayRules::menu(VpnState::connected, QStringLiteral("Tokyo"), true);
        QCOMPARE(m.open, QStringLiteral("ORVIK VPN ကို ဖွင့်မည်"));
        QCOMPARE(m.quit, QStringLiteral("ထွက်မည်"));
        // Checked only for being different from the English label, so the Burmese wording of the
        // toggle may change freely.
        QVERIFY(m.toggle != QLatin1String("Disconnect"));
        // An unexpected end that the user did not cause and did not see, the combination that
        // raises a notice.
        const auto notice = TrayRules::onStateChange(VpnState::connected, VpnState::disconnected, false, {}, false);
        QVERIFY(notice);
        QCOMPARE(notice->body, QStringLiteral("ချိတ်ဆက်မှု မမျှော်လင့်ဘဲ ရပ်သွားပါသည်။"));
    }

    // The window hides only when all three agree: it is to be kept, a tray exists, and the client
    // is not quitting. The last three rows flip one condition at a time from the hiding case or
    // show that case itself.
    void close_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("quitting");
        QTest::addColumn<bool>("hides");
        QTest::newRow("default: closing ends the client") << false << true << false << false;
        QTest::newRow("kept in the tray") << true << true << false << true;
        // Without a tray icon a hidden window could not be brought back, so closing ends the
        // client despite the setting.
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

    // In menu texts a single '&' marks the shortcut letter and is not drawn, so a server name
    // needs '&&' to show one.
    void menuEntryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << u"Tokyo 2"_s << u"Tokyo 2"_s;
        QTest::newRow("one ampersand") << u"R&D office"_s << u"R&&D office"_s;
        // An existing pair is not taken as already escaped: the four ampersands become eight.
        QTest::newRow("ampersands at both ends and doubled") << u"&A&&B&"_s << u"&&A&&&&B&&"_s;
        QTest::newRow("Burmese and a flag") << u"မြန်မာ 🇲🇲 & 1"_s << u"မြန်မာ 🇲🇲 && 1"_s;
        QTest::newRow("empty") << QString() << QString();
    }
    void menuEntryText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TrayRules::menuEntryText(text), shown);
    }

    // Lengths are in UTF-16 units, as in QString, so an emoji outside the basic plane takes two.
    void fitField_data()
    {
        // A field of 6 units holds 5 and the terminator.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("capacity");
        QTest::addColumn<QString>("fitted");
        QTest::newRow("shorter") << u"abc"_s << qsizetype(6) << u"abc"_s;
        QTest::newRow("exactly full") << u"abcde"_s << qsizetype(6) << u"abcde"_s;
        QTest::newRow("one too long") << u"abcdef"_s << qsizetype(6) << u"abcde"_s;
        // Three letters and a pair make exactly 5 units, so the pair survives and the x is
        // dropped.
        QTest::newRow("cut after a whole pair") << u"abc\U0001F600x"_s << qsizetype(6) << u"abc\U0001F600"_s;
        // The cut at 5 units would keep the first half of the pair; a lone half is not valid text,
        // so the result shrinks to 4.
        QTest::newRow("cut inside a pair drops its first half") << u"abcd\U0001F600"_s << qsizetype(6) << u"abcd"_s;
        QTest::newRow("a pair first, cut inside it") << u"\U0001F600"_s << qsizetype(2) << QString();
        // Only surrogate pairs are protected. The cut after 3 units separates the third letter
        // from the mark that follows it.
        QTest::newRow("Burmese, cut between units") << u"မြန်မာ"_s << qsizetype(4) << u"မြန"_s;
        QTest::newRow("room for the terminator only") << u"abc"_s << qsizetype(1) << QString();
        // Capacity minus one would be a negative length here, so this case needs its own answer:
        // an empty text.
        QTest::newRow("no room at all") << u"abc"_s << qsizetype(0) << QString();
    }
    void fitField()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, capacity);
        QFETCH(QString, fitted);
        const QString result = TrayRules::fitField(text, capacity);
        QCOMPARE(result, fitted);
        // The size must stay below the capacity to leave room for the terminator. With capacity 0
        // no size could satisfy that, so the bound is raised to 1, which means empty.
        QVERIFY(result.size() < std::max<qsizetype>(capacity, 1));
        // The empty check comes first because back() must not be called on an empty string.
        QVERIFY(result.isEmpty() || !result.back().isHighSurrogate());
    }

    // An empty body column means that no notice is expected; notice() derives has_value() from it.
    void notice_data()
    {
        QTest::addColumn<VpnState>("from");
        QTest::addColumn<VpnState>("to");
        QTest::addColumn<bool>("userEnded");
        QTest::addColumn<std::optional<DisconnectReason>>("reason");
        QTest::addColumn<bool>("seen");
        QTest::addColumn<QString>("body");
        // A typed empty optional, because the value streamed into a row has to have the type of
        // its column.
        const std::optional<DisconnectReason> none;
        QTest::newRow("core stopped while hidden") << VpnState::connected << VpnState::disconnected << false << none
                                                   << false << "The connection stopped unexpectedly.";
        QTest::newRow("core stopped while the user looks")
            << VpnState::connected << VpnState::disconnected << false << none << true << "";
        QTest::newRow("the user disconnected")
            << VpnState::disconnecting << VpnState::disconnected << true << none << false << "";
        // Starts from disconnecting just like the row above, yet raises a notice: what silences an
        // end is the user having asked for it, not the state it came from.
        QTest::newRow("session limit")
            << VpnState::disconnecting << VpnState::disconnected << false
            << std::optional<DisconnectReason>(DisconnectReason::sessionLimit) << false
            << "Disconnected automatically after 18 hours to save your data. Tap Connect to use it again.";
        QTest::newRow("plan ended") << VpnState::connected << VpnState::disconnected << false
                                    << std::optional<DisconnectReason>(DisconnectReason::accountEnded) << false
                                    << "Your plan has ended, so the VPN was disconnected.";
        // Without this rule a failed attempt would be announced twice.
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
        // Rows without a notice end here, since there is no title or body to read.
        if (!notice)
            return;
        QCOMPARE(notice->title, QStringLiteral("ORVIK VPN disconnected"));
        QCOMPARE(notice->body, body);
    }
};

QTEST_GUILESS_MAIN(TestTrayRules)
#include "tst_tray_rules.moc"
