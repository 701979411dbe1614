// The first screen as a user meets it, with the module loaded as the host loads it over a store of
// its own. A first start: the intro shows while the service starts, the consent panel comes up
// after the minimum time, both links open their pages and come back to it unchanged, and only the
// button stores the agreement and hands over for good. A later start with the terms accepted goes
// straight on after start-up and the minimum time.

#include "view_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int minimumMs = 2600;
// Start-up, the minimum, the exit and the page transition, with room for a slow machine.
constexpr int handOverTimeoutMs = 20000;

} // namespace

class TestSplashPage : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;

    QObject *singleton(const char *name) { return _window->property(name).value<QObject *>(); }
    QString currentScreen() { return singleton("navigator")->property("currentScreen").toString(); }
    int depth() { return singleton("navigator")->property("depth").toInt(); }

    QQuickItem *item(const char *name) { return _window->findChild<QQuickItem *>(QLatin1String(name)); }

    // The splash page on screen, not one still leaving.
    QQuickItem *splash()
    {
        const QList<QQuickItem *> pages = _window->findChildren<QQuickItem *>(QStringLiteral("splashPage"));
        return pages.isEmpty() ? nullptr : pages.last();
    }

    void click(QQuickItem *target)
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        // The page stack takes no input while a page comes or goes.
        QQuickItem *app = item("orvikVpnApp");
        QVERIFY(app);
        auto *pages = app->property("pages").value<QQuickItem *>();
        QTRY_VERIFY(!pages->property("busy").toBool());
        QTest::mouseClick(_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QJsonObject stored()
    {
        QFile file(QDir(_prefs.path()).filePath(QStringLiteral("preferences.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void keepShot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            _window->grabWindow().save(QDir(folder).filePath(QStringLiteral("splash_%1.png").arg(name)));
    }

    // Where the consent line shows `link`, in window coordinates; a null point when nowhere.
    QPoint linkPoint(const QString &link)
    {
        QQuickItem *line = item("splashConsentLine");
        if (!line)
            return {};
        for (qreal y = 2; y < line->height(); y += 4)
            for (qreal x = 2; x < line->width(); x += 4) {
                QString found;
                QMetaObject::invokeMethod(line, "linkAt", Q_RETURN_ARG(QString, found), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (found == link)
                    return line->mapToScene(QPointF(x, y)).toPoint();
            }
        return {};
    }

    // Opens one of the consent line's links, checks the page it shows and comes back.
    void openLinkAndReturn(const QString &link, const QString &screen, const QString &title)
    {
        const QPoint at = linkPoint(link);
        QVERIFY2(!at.isNull(), qPrintable(link));
        QQuickItem *app = item("orvikVpnApp");
        QTRY_VERIFY(!app->property("pages").value<QQuickItem *>()->property("busy").toBool());
        QTest::mouseClick(_window, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(currentScreen(), screen);
        QCOMPARE(depth(), 2);
        QQuickItem *heading = nullptr;
        QTRY_VERIFY((heading = item("scaffoldTitle")) && heading->property("text").toString() == title);
        QVERIFY(QMetaObject::invokeMethod(singleton("navigator"), "pop"));
        QTRY_COMPARE(currentScreen(), QStringLiteral("SplashPage"));
        QCOMPARE(depth(), 1);
        // The panel is as it was, and reading the pages agreed to nothing.
        QVERIFY(splash()->property("showConsent").toBool());
        QVERIFY(!singleton("settings")->property("agreedTerms").toBool());
        QVERIFY(!stored().contains(QStringLiteral("orvikvpn.agreedTermsVersion")));
    }

    // Tab reaches the link, which shows its focus in the line; Space opens it, and back again.
    void openLinkByKeyboard(const QString &link, const QString &screen)
    {
        const QByteArray name = "splashLink_" + link.toLatin1();
        QQuickItem *key = item(name.constData());
        QVERIFY(key);
        for (int i = 0; i < 8 && !key->hasActiveFocus(); ++i)
            QTest::keyClick(_window, Qt::Key_Tab);
        QVERIFY2(key->hasActiveFocus(), name.constData());
        const QString shown = item("splashConsentLine")->property("text").toString();
        const qsizetype tint = shown.indexOf(QStringLiteral("background-color"));
        QVERIFY(tint > 0);
        QCOMPARE(shown.lastIndexOf(QStringLiteral("<a href="), tint),
                 shown.indexOf(QStringLiteral("<a href=\"%1\"").arg(link)));
        keepShot(QStringLiteral("focus_") + link);
        QQuickItem *app = item("orvikVpnApp");
        QTRY_VERIFY(!app->property("pages").value<QQuickItem *>()->property("busy").toBool());
        QTest::keyClick(_window, Qt::Key_Space);
        QTRY_COMPARE(currentScreen(), screen);
        QVERIFY(QMetaObject::invokeMethod(singleton("navigator"), "pop"));
        QTRY_COMPARE(currentScreen(), QStringLiteral("SplashPage"));
        QVERIFY(splash()->property("showConsent").toBool());
    }

    QQuickItem *home()
    {
        const QList<QQuickItem *> pages = _window->findChildren<QQuickItem *>(QStringLiteral("homePage"));
        return pages.isEmpty() ? nullptr : pages.last();
    }

    // The hand-over: the exit has run to its end, then the home screen fades in, without sliding,
    // over the splash screen, which goes once the fade is over.
    void checkHandOver(QQuickItem *page)
    {
        QPointer<QQuickItem> gone(page);
        QQuickItem *next = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (next = home()) != nullptr; }, handOverTimeoutMs));
        QCOMPARE(page->property("exit").toDouble(), 1.0);
        // The page's frame in the stack: the loader's parent.
        QQuickItem *frame = next->parentItem() ? next->parentItem()->parentItem() : nullptr;
        QVERIFY(frame);
        QCOMPARE(frame->property("slides").toBool(), false);
        QVERIFY2(frame->opacity() < 1, qPrintable(QString::number(frame->opacity())));
        QVERIFY(!gone.isNull());
        QTRY_COMPARE(frame->opacity(), 1.0);
        QTRY_VERIFY(gone.isNull());
        QCOMPARE(currentScreen(), QStringLiteral("HomePage"));
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        // A fresh store: the first start on this machine.
        qputenv("ORVIKVPN_PREFS_DIR", _prefs.path().toUtf8());
        qputenv("LOCALAPPDATA", _prefs.path().toUtf8());
        const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
        QVERIFY2(!runTree.isEmpty(), "ORVIK_RUN_TREE is not set");
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(QDir(runTree).filePath(QStringLiteral("data/qml")));
        _engine->loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                          "Window {\n"
                          "    property QtObject navigator: Navigator\n"
                          "    property QtObject settings: AppSettings\n"
                          "    property QtObject service: VpnService\n"
                          "    width: 420; height: 760; visible: true\n"
                          "    Main { anchors.fill: parent }\n"
                          "}\n");
        QVERIFY(!_engine->rootObjects().isEmpty());
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        QVERIFY(_window);
        QVERIFY(QTest::qWaitForWindowExposed(_window));
    }

    void cleanupTestCase()
    {
        if (!_window)
            return;
        _window->close();
        QTRY_VERIFY(_window->close());
    }

    void firstStartAsksForConsent()
    {
        // Polled often, so the page is seen within a few milliseconds of its start.
        QElapsedTimer shown;
        QVERIFY(QTest::qWaitFor([&] { return splash() != nullptr; }, 10000));
        shown.start();
        // The page is found while the root view around it is still being made in steps; its
        // bindings hold once the root view is whole.
        QVERIFY(QTest::qWaitFor([&] { return item("orvikVpnApp") != nullptr; }, 10000));
        QCOMPARE(currentScreen(), QStringLiteral("SplashPage"));
        QCOMPARE(depth(), 1);
        QQuickItem *page = splash();
        QQuickItem *agree = item("splashAgree");
        QQuickItem *consent = item("splashConsent");
        QVERIFY(agree && consent);

        // Starting: no control is active, the panel is hidden.
        QVERIFY(!page->property("showConsent").toBool());
        QVERIFY(!consent->isEnabled());
        QVERIFY(!agree->property("interactive").toBool());
        keepShot(QStringLiteral("intro"));
        // Letters entering: the first ones in place, later ones still low and blurred.
        QTRY_VERIFY(page->property("intro").toDouble() >= 0.3);
        keepShot(QStringLiteral("letters"));

        QTRY_VERIFY_WITH_TIMEOUT(page->property("showConsent").toBool(), handOverTimeoutMs);
        QVERIFY2(shown.elapsed() >= minimumMs - 50, qPrintable(QString::number(shown.elapsed())));
        // Start-up ran: the service holds its built-in free server.
        QVERIFY(page->property("startupDone").toBool());
        QVERIFY(singleton("service")->property("listedCount").toInt() >= 1);
        QVERIFY(consent->isEnabled());
        QVERIFY(agree->property("interactive").toBool());
        // The dots give way to the panel.
        QCOMPARE(item("splashDots")->opacity(), 0.0);
        QTRY_COMPARE(consent->opacity(), 1.0);
        keepShot(QStringLiteral("consent"));
        QCOMPARE(currentScreen(), QStringLiteral("SplashPage"));

        openLinkAndReturn(QStringLiteral("terms"), QStringLiteral("TermsOfServicePage"), QStringLiteral("Terms of Service"));
        openLinkAndReturn(QStringLiteral("privacy"), QStringLiteral("PrivacyPolicyPage"), QStringLiteral("Privacy Policy"));
        // As often as the user likes.
        openLinkAndReturn(QStringLiteral("terms"), QStringLiteral("TermsOfServicePage"), QStringLiteral("Terms of Service"));
        openLinkByKeyboard(QStringLiteral("privacy"), QStringLiteral("PrivacyPolicyPage"));
        openLinkByKeyboard(QStringLiteral("terms"), QStringLiteral("TermsOfServicePage"));

        click(agree);
        checkHandOver(page);
        QCOMPARE(stored().value(QStringLiteral("orvikvpn.agreedTermsVersion")).toInt(), 2);
        QVERIFY(singleton("settings")->property("agreedTerms").toBool());
        // No way back to the splash screen.
        QCOMPARE(depth(), 1);
        bool popped = true;
        QVERIFY(QMetaObject::invokeMethod(singleton("navigator"), "pop", Q_RETURN_ARG(bool, popped)));
        QVERIFY(!popped);
        QCOMPARE(currentScreen(), QStringLiteral("HomePage"));
    }

    // Runs after the first start has stored the agreement.
    void acceptedTermsGoStraightOn()
    {
        QVERIFY(stored().value(QStringLiteral("orvikvpn.agreedTermsVersion")).toInt() >= 2);
        QVERIFY(QMetaObject::invokeMethod(singleton("navigator"), "reset", Q_ARG(QString, "SplashPage"),
                                          Q_ARG(QVariantMap, {})));
        QQuickItem *page = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (page = splash()) != nullptr; }, 10000));
        QElapsedTimer shown;
        shown.start();
        QSignalSpy consentShown(page, SIGNAL(showConsentChanged()));
        QSignalSpy leaving(page, SIGNAL(leavingChanged()));
        QVERIFY(leaving.wait(handOverTimeoutMs));
        QVERIFY2(shown.elapsed() >= minimumMs - 50, qPrintable(QString::number(shown.elapsed())));
        QVERIFY(page->property("startupDone").toBool());
        checkHandOver(page);
        QCOMPARE(depth(), 1);
        QCOMPARE(consentShown.count(), 0);
    }
};

QTEST_MAIN(TestSplashPage)
#include "tst_splash_page.moc"
