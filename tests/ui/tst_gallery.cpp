// Renders the component gallery whole (every component of the kit, a toast, the star field and
// the wordmark at three moments of its shine), its sample sheet and a control with the keyboard's
// focus ring, in both languages and both themes, offscreen, to PNG files to be looked at, and
// checks the pictures.
//
// tst_gallery                                  renders into ORVIK_SCREENSHOT_DIR (else
//                                              <run tree>/screens/gallery), one child per language
//                                              and theme
// tst_gallery --render <lang> <theme> <folder> renders one language and theme (the child)

#include "ui/view/orvik_palette.h"
#include "view_harness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tall enough for the whole gallery in two columns.
const QSize gallerySize(700, 900);
const QSize sheetSize(420, 760);
const QStringList languages = {"en", "my"};
const QStringList themes = {"light", "dark"};

QString fileName(const QString &what, const QString &language, const QString &theme)
{
    return QStringLiteral("%1-%2-%3.png").arg(what, language, theme);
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
        qWarning("usage: tst_gallery --render en|my light|dark <existing folder> (with ORVIK_RUN_TREE set)");
        return 2;
    }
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
    auto shoot = [&](const QString &what) {
        const QString path = out.filePath(fileName(what, language, theme));
        const QImage shot = window->grabWindow();
        if (shot.isNull() || !shot.save(path)) {
            qWarning().noquote() << "Could not write " + path;
            ++failures;
        }
    };
    window->resize(gallerySize);
    QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("ComponentGallery")),
                              Q_ARG(QVariantMap, {}));
    settle(1500);
    shoot(QStringLiteral("gallery"));

    window->resize(sheetSize);
    QMetaObject::invokeMethod(navigator, "openSheet", Q_ARG(QString, QStringLiteral("ComponentGallerySheet")),
                              Q_ARG(QVariantMap, {}), Q_ARG(QJSValue, QJSValue()));
    settle(1000);
    shoot(QStringLiteral("sheet"));
    QMetaObject::invokeMethod(navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));

    // The keyboard's focus ring: Tab moves the focus to the gallery's third control, and the ring
    // around it is drawn in the theme's accent colour on each of its four sides.
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        ++failures;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle(120);
    }
    settle(400);
    QQuickItem *ring = view_harness::visibleItem(window, QStringLiteral("focusRing"));
    if (!ring) {
        qWarning("No focus ring is shown after Tab");
        ++failures;
    } else {
        const QImage shot = window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        const QRectF box = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        const QRgb accent = OrvikPalette::of(theme == QLatin1String("dark")).accent.rgb();
        // The middle of each side, one pixel inside the box: on the 2 px line whatever the corners.
        const QList<QPointF> sides{{box.center().x(), box.top() + 1},
                                   {box.center().x(), box.bottom() - 1},
                                   {box.left() + 1, box.center().y()},
                                   {box.right() - 1, box.center().y()}};
        for (const QPointF &point : sides) {
            const QRgb pixel = shot.pixel((point * dpr).toPoint());
            if (view_harness::distance(pixel, accent) > 24) {
                qWarning().noquote() << "The focus ring is not in the accent colour at" << point << QColor(pixel).name()
                                     << "on" << ring->parentItem()->objectName();
                ++failures;
            }
        }
    }
    shoot(QStringLiteral("focus"));

    // A toast over the gallery, as the root view shows it.
    QMetaObject::invokeMethod(navigator, "showToast", Q_ARG(QString, QStringLiteral("Server added")),
                              Q_ARG(QString, QStringLiteral("Singapore · VLESS")));
    settle(800);
    shoot(QStringLiteral("toast"));

    window->close();
    if (!QTest::qWaitFor([&] { return window->close(); }))
        ++failures;
    return failures == 0 ? 0 : 1;
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

    QString _folder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"), "ORVIK_RUN_TREE is not set");
        _folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (_folder.isEmpty())
            _folder = QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("screens/gallery"));
        QVERIFY(QDir().mkpath(_folder));
    }

    void rendersTheGallery_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        for (const QString &language : languages)
            for (const QString &theme : themes)
                QTest::addRow("%s %s", qPrintable(language), qPrintable(theme)) << language << theme;
    }

    void rendersTheGallery()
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
        const QImage gallery(QDir(_folder).filePath(fileName(QStringLiteral("gallery"), language, theme)));
        QVERIFY(!gallery.isNull());
        QCOMPARE(gallery.size() / gallery.devicePixelRatio(), gallerySize);
        // On the theme's background; the cards' surface shows where the first group is.
        QVERIFY(view_harness::distance(gallery.pixel(1, 1), palette.background[0].rgb()) <= 3);
        QVERIFY(view_harness::distance(gallery.pixel(200, 112), palette.surface.rgb()) <= 3);

        const QImage sheet(QDir(_folder).filePath(fileName(QStringLiteral("sheet"), language, theme)));
        QVERIFY(!sheet.isNull());
        // The sheet's fill near the bottom edge, between the panel's padding and its content.
        QVERIFY(view_harness::distance(sheet.pixel(4, sheetSize.height() - 4), palette.sheet.rgb()) <= 3);
        QVERIFY(!QImage(QDir(_folder).filePath(fileName(QStringLiteral("toast"), language, theme))).isNull());
        QVERIFY(!QImage(QDir(_folder).filePath(fileName(QStringLiteral("focus"), language, theme))).isNull());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--render") == 0)
        return render(argc, argv);
    QGuiApplication app(argc, argv);
    TestGallery test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gallery.moc"
