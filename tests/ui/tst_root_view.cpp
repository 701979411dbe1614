// Loads the OrvikVpn module's window from the run tree as the host does and checks what the first
// screen shows after the splash: the home screen in the stored language and theme.

#include "host_window.h"
#include "store/preference_store.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestRootView : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        // The stored settings an earlier run left: Burmese, light theme.
        QFile file(QDir(_prefs.path()).filePath(QString::fromLatin1(PreferenceStore::fileName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The terms were accepted then, so the splash screen hands over by itself.
        file.write("{\"orvikvpn.locale\":\"my\",\"orvikvpn.themeMode\":1,\"orvikvpn.agreedTermsVersion\":999}");
        file.close();
        qputenv("ORVIKVPN_PREFS_DIR", _prefs.path().toUtf8());
        // The core engine's files, should closing touch them, stay in the test's folder too.
        qputenv("LOCALAPPDATA", _prefs.path().toUtf8());
    }

    void showsTheRootViewWithStoredSettings()
    {
        const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
        QVERIFY2(!runTree.isEmpty(), "ORVIK_RUN_TREE is not set");

        QQmlApplicationEngine engine;
        QQuickWindow *window = HostWindow::load(engine, QDir(runTree).filePath(QStringLiteral("data/qml")));
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("orvikvpn"));
        HostWindow host(window);
        host.show();
        QTRY_VERIFY(host.revealed());

        QQuickItem *status = nullptr;
        // After the splash screen's intro and start-up, the home screen, in the stored language.
        QTRY_VERIFY_WITH_TIMEOUT((status = window->findChild<QQuickItem *>(QStringLiteral("homeStatus"))), 20000);
        const QString text = status->property("text").toString();
        QVERIFY2(!text.isEmpty() && std::all_of(text.cbegin(), text.cend(),
                                                [](QChar c) { return c.isSpace() || (c.unicode() >= 0x1000 && c.unicode() <= 0x109F); }),
                 qPrintable(text));

        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QImage shot = window->grabWindow();
        QVERIFY(!shot.isNull());
        // Light theme: the background is light, not the dark default.
        QVERIFY(qGray(shot.pixel(5, 5)) > 200);
        const QString shotDir = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (!shotDir.isEmpty())
            shot.save(QDir(shotDir).filePath(QStringLiteral("root_view.png")));

        // Closing waits for the core to be stopped and the proxy restored, then goes ahead.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QTRY_VERIFY(window->close());
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestRootView)
#include "tst_root_view.moc"
