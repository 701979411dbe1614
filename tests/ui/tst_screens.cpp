// Renders every screen of the client (the navigator's table) in both languages and both themes at
// the phone-like and the desktop size, offscreen, to PNG files, and checks the pictures.
//
// tst_screens                                  renders into ORVIK_SCREENSHOT_DIR (or a temporary
//                                              folder) and checks the files, one child per
//                                              language and theme
// tst_screens --render <lang> <theme> <folder> renders one language and theme (the child)

#include "core/app_config.h"
#include "ui/view/navigator.h"
#include "ui/view/orvik_palette.h"
#include "view_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QList<QSize> sizes = {{420, 760}, {1280, 720}};
const QStringList languages = {"en", "my"};
const QStringList themes = {"light", "dark"};

QString fileName(const QString &screen, const QString &language, const QString &theme, QSize size)
{
    return QStringLiteral("%1-%2-%3-%4x%5.png").arg(screen, language, theme).arg(size.width()).arg(size.height());
}

// Lets animations run and frames render for a while; the renderer is no test.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QTest::qWait(20);
}

int render(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString language = app.arguments().value(2);
    const QString theme = app.arguments().value(3);
    const QDir out(app.arguments().value(4));
    if (!out.exists() || !languages.contains(language) || !themes.contains(theme)) {
        qWarning("usage: tst_screens --render en|my light|dark <existing folder> (with ORVIK_RUN_TREE set)");
        return 2;
    }

    // A store of its own holding the language and theme, as a user's earlier run left them.
    QTemporaryDir prefs;
    if (!view_harness::useStore(prefs.path(), language, theme == "light" ? 1 : 2))
        return 1;
    QQmlApplicationEngine engine;
    QQuickWindow *window = view_harness::loadMain(engine);
    if (!window || !QTest::qWaitForWindowExposed(window))
        return 1;
    QObject *navigator = window->property("navigator").value<QObject *>();
    if (!QTest::qWaitFor([&] { return window->findChild<QQuickItem *>(QStringLiteral("orvikVpnApp")) != nullptr; }))
        return 1;

    int failures = 0;
    for (const QSize size : sizes) {
        window->resize(size);
        for (const Navigator::Screen &screen : Navigator::screens()) {
            const QString name = QString::fromLatin1(screen.name);
            if (screen.kind == Navigator::Kind::Page) {
                QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, name), Q_ARG(QVariantMap, {}));
            } else {
                QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, Navigator::firstScreen()),
                                          Q_ARG(QVariantMap, {}));
                QMetaObject::invokeMethod(navigator, "openSheet", Q_ARG(QString, name), Q_ARG(QVariantMap, {}),
                                          Q_ARG(QJSValue, QJSValue()));
            }
            settle(1500);
            const QImage shot = window->grabWindow();
            const QString path = out.filePath(fileName(name, language, theme, size));
            if (shot.isNull() || !shot.save(path)) {
                qWarning().noquote() << "Could not write " + path;
                ++failures;
            }
            QMetaObject::invokeMethod(navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        }
    }
    // The home screen once more with the free server selected: its banner, label and timer.
    QQmlComponent bridge(&engine);
    bridge.setData("import QtQuick\nimport OrvikVpn\nQtObject {\n"
                   "    property bool done: false\n"
                   "    function importText(t) { VpnService.init().then(() => VpnService.importText(t).then(r => done "
                   "= true)) }\n}\n",
                   QUrl());
    std::unique_ptr<QObject> service(bridge.create());
    const QString freeLink = QStringLiteral("vless://b831381d-6324-4d53-ad4f-000000000001@free1.") +
                             AppConfig::ownDomains().value(0) +
                             QStringLiteral(":443?security=tls&type=tcp#Free%20Singapore");
    if (!service || !QMetaObject::invokeMethod(service.get(), "importText", Q_ARG(QVariant, freeLink)) ||
        !QTest::qWaitFor([&] { return service->property("done").toBool(); }))
        ++failures;
    for (const QSize size : sizes) {
        window->resize(size);
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        settle(1500);
        const QImage shot = window->grabWindow();
        const QString path = out.filePath(fileName(QStringLiteral("HomePage_free"), language, theme, size));
        if (shot.isNull() || !shot.save(path))
            ++failures;
    }
    // Closing waits for the core's clean-up, which has nothing to do here.
    window->close();
    if (!QTest::qWaitFor([&] { return window->close(); }))
        ++failures;
    return failures == 0 ? 0 : 1;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir _temporary;
    QString _folder;

private Q_SLOTS:
    void initTestCase()
    {
        _folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (_folder.isEmpty())
            _folder = _temporary.path();
        QVERIFY(QDir().mkpath(_folder));
    }

    void rendersEveryScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        for (const QString &language : languages)
            for (const QString &theme : themes)
                QTest::addRow("%s %s", qPrintable(language), qPrintable(theme)) << language << theme;
    }

    void rendersEveryScreen()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--render", language, theme, _folder});
        QVERIFY(child.waitForFinished(300000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        const OrvikPalette palette = OrvikPalette::of(theme == "dark");
        for (const QSize size : sizes) {
            for (const Navigator::Screen &screen : Navigator::screens()) {
                const QString path =
                    QDir(_folder).filePath(fileName(QString::fromLatin1(screen.name), language, theme, size));
                QImage image(path);
                QVERIFY2(!image.isNull(), qPrintable(path));
                QCOMPARE(image.size() / image.devicePixelRatio(), size);
                if (screen.kind == Navigator::Kind::Page) {
                    // Every page sits on the theme's background.
                    const QRgb corner = image.pixel(1, 1);
                    QVERIFY2(view_harness::distance(corner, palette.background[0].rgb()) <= 3, qPrintable(path));
                }
            }
        }
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--render") == 0)
        return render(argc, argv);
    QGuiApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
