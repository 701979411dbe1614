// The settings screen's "start when I sign in" switch, in the real module: pressed from the
// keyboard it writes the autostart entry into the user's XDG config folder (the program's own path
// in its Exec line) and keeps the setting in the store; pressed again it removes both. Where the
// entry cannot be written the switch goes back to off and nothing is stored.

#include "view_harness.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestStartWithSession : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;

    QString configDir() const { return QDir(_dir.path()).filePath(QStringLiteral("config")); }
    QString entryFile() const { return QDir(configDir()).filePath(QStringLiteral("autostart/orvikvpn.desktop")); }

    QJsonValue stored() const
    {
        QFile file(QDir(_dir.path()).filePath(QStringLiteral("prefs/preferences.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("orvikvpn.startWithSession"));
    }

    QQuickItem *toggle() const
    {
        QQuickItem *card = view_harness::visibleItem(_window, QStringLiteral("startWithSessionCard"));
        return card ? card->findChild<QQuickItem *>(QStringLiteral("settingSwitch")) : nullptr;
    }

    // Space on the switch, as a keyboard user presses it.
    void press()
    {
        toggle()->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(_window, Qt::Key_Space);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        QVERIFY(QDir().mkpath(QDir(_dir.path()).filePath(QStringLiteral("prefs"))));
        qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
        QVERIFY(view_harness::useStore(QDir(_dir.path()).filePath(QStringLiteral("prefs")), QStringLiteral("en"), 1));
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        _window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_window));
        QObject *navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(navigator);
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("VpnSettingsPage")),
                                  Q_ARG(QVariantMap, {}));
        QTRY_VERIFY(toggle());
    }

    void offByDefault()
    {
        QVERIFY(!toggle()->property("checked").toBool());
        QVERIFY(!QFile::exists(entryFile()));
        // A screen reader hears the row's text.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(toggle());
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Start ORVIK VPN when I sign in"));
    }

    void onWritesTheEntryAndOffRemovesIt()
    {
        press();
        QTRY_VERIFY(QFile::exists(entryFile()));
        QTRY_COMPARE(stored(), QJsonValue(true));
        QVERIFY(toggle()->property("checked").toBool());
        QFile file(entryFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray entry = file.readAll();
        // The program that wrote it, quoted, with the argument that tells a start at sign-in.
        const QByteArray exec = "Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\" --session-start\n";
        QVERIFY2(entry.contains(exec), entry.constData());

        press();
        QTRY_VERIFY(!QFile::exists(entryFile()));
        QTRY_COMPARE(stored(), QJsonValue(false));
        QVERIFY(!toggle()->property("checked").toBool());
    }

    void aFailedEntryLeavesTheSwitchOff()
    {
        // A file where the config folder should be: the autostart folder cannot be made.
        QDir(configDir()).removeRecursively();
        QFile blocker(configDir());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Start at sign-in: cannot create")));
        press();
        QTRY_VERIFY(!toggle()->property("checked").toBool());
        QCOMPARE(stored(), QJsonValue(false));
        QFile::remove(configDir());
    }
};

QTEST_MAIN(TestStartWithSession)
#include "tst_start_with_session.moc"
