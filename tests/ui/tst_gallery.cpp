// Renders the component gallery whole (every component of the kit, a toast, the star field and
// the wordmark at three moments of its shine), its sample sheet and a control with the keyboard's
// focus ring, in both languages and both themes, offscreen, to PNG files to be looked at, and
// checks the pictures.
//
// tst_gallery                                  renders into ORVIK_SCREENSHOT_DIR (else
//                                              <run tree>/screens/gallery), one child per language
//                                              and theme
// tst_gallery --render <lang> <theme> <folder> renders one language and theme (the child)

#include "renderer.h"
#include "ui/view/orvik_palette.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using view_harness::renderLanguages;
using view_harness::renderThemes;

namespace {

// Tall enough for the whole gallery in two columns.
const QSize gallerySize(700, 900);
const QSize sheetSize(420, 760);

QString fileName(const QString &what, const QString &language, const QString &theme)
{
    return QStringLiteral("%1-%2-%3.png").arg(what, language, theme);
}

int render(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    view_harness::RenderArguments arguments;
    if (!arguments.read(app.arguments(), "tst_gallery"))
        return 2;
    view_harness::RenderWindow view;
    if (!view.open(arguments.language, arguments.theme))
        return view.close() + 1;
    QQuickWindow *window = view.window();
    QObject *navigator = view.navigator();
    const auto shoot = [&](const QString &what) {
        view.save(arguments.folder.filePath(fileName(what, arguments.language, arguments.theme)));
    };

    window->resize(gallerySize);
    QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("ComponentGallery")),
                              Q_ARG(QVariantMap, {}));
    view.expect(QTest::qWaitFor([&] { return view_harness::visibleItem(window, "galleryGroup") != nullptr; }),
                QStringLiteral("the gallery did not show"));
    shoot(QStringLiteral("gallery"));

    window->resize(sheetSize);
    QMetaObject::invokeMethod(navigator, "openSheet", Q_ARG(QString, QStringLiteral("ComponentGallerySheet")),
                              Q_ARG(QVariantMap, {}), Q_ARG(QJSValue, QJSValue()));
    view.expect(QTest::qWaitFor([&] { return navigator->property("sheet").toString() == "ComponentGallerySheet"; }),
                QStringLiteral("the sheet did not open"));
    shoot(QStringLiteral("sheet"));
    QMetaObject::invokeMethod(navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
    view.expect(QTest::qWaitFor([&] { return navigator->property("sheet").toString().isEmpty(); }),
                QStringLiteral("the sheet did not close"));

    // The keyboard's focus ring: Tab moves the focus to the gallery's third control, and the ring
    // around it is drawn in the theme's accent colour on each of its four sides.
    window->requestActivate();
    view.expect(QTest::qWaitForWindowActive(window), QStringLiteral("the window did not become active"));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        view.expect(view_harness::waitForStill(window), QStringLiteral("the focus move never came to rest"));
    }
    QQuickItem *ring = nullptr;
    view.expect(QTest::qWaitFor([&] { return (ring = view_harness::visibleItem(window, "focusRing")) != nullptr; }),
                QStringLiteral("no focus ring is shown after Tab"));
    if (ring) {
        const QImage shot = window->grabWindow();
        const qreal dpr = shot.devicePixelRatio();
        const QRectF box = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        const QRgb accent = OrvikPalette::of(arguments.theme == QLatin1String("dark")).accent.rgb();
        // The middle of each side, one pixel inside the box: on the 2 px line whatever the corners.
        const QList<QPointF> sides{{box.center().x(), box.top() + 1},
                                   {box.center().x(), box.bottom() - 1},
                                   {box.left() + 1, box.center().y()},
                                   {box.right() - 1, box.center().y()}};
        for (const QPointF &point : sides) {
            const QRgb pixel = shot.pixel((point * dpr).toPoint());
            view.expect(view_harness::distance(pixel, accent) <= 24,
                        QStringLiteral("the focus ring is not in the accent colour at %1,%2: %3 on %4")
                            .arg(point.x())
                            .arg(point.y())
                            .arg(QColor(pixel).name(), ring->parentItem()->objectName()));
        }
    }
    shoot(QStringLiteral("focus"));

    // A toast over the gallery, as the root view shows it.
    QMetaObject::invokeMethod(navigator, "showToast", Q_ARG(QString, QStringLiteral("Server added")),
                              Q_ARG(QString, QStringLiteral("Singapore · VLESS")));
    view.expect(QTest::qWaitFor([&] { return view_harness::visibleItem(window, "toastCard") != nullptr; }),
                QStringLiteral("the toast did not show"));
    shoot(QStringLiteral("toast"));
    return view.close() == 0 ? 0 : 1;
}

} // namespace

class TestGallery : public QObject
{
    Q_OBJECT

    QString _folder;
    view_harness::RenderChildren _children;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"), "ORVIK_RUN_TREE is not set");
        _folder = view_harness::screenshotFolder();
        if (_folder.isEmpty())
            _folder = QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("screens/gallery"));
        QVERIFY(QDir().mkpath(_folder));
        // All at once: each mostly waits for its screens to come to rest.
        for (const QString &language : renderLanguages)
            for (const QString &theme : renderThemes)
                _children.start(language + QLatin1Char(' ') + theme, {language, theme, _folder});
    }

    void init() { view_harness::failOnQmlWarnings(); }

    void rendersTheGallery_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        for (const QString &language : renderLanguages)
            for (const QString &theme : renderThemes)
                QTest::addRow("%s %s", qPrintable(language), qPrintable(theme)) << language << theme;
    }

    void rendersTheGallery()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        const QString ended = _children.finish(language + QLatin1Char(' ') + theme);
        QVERIFY2(ended.isEmpty(), qPrintable(ended));

        const OrvikPalette palette = OrvikPalette::of(theme == "dark");
        const QImage gallery(QDir(_folder).filePath(fileName(QStringLiteral("gallery"), language, theme)));
        QVERIFY(!gallery.isNull());
        QCOMPARE(gallery.size() / gallery.devicePixelRatio(), gallerySize);
        // On the theme's background, seen in a top corner (the drifting star lines may cross one of
        // them at the moment of the picture, not both); the cards' surface shows where the first
        // group is.
        const QRgb top = palette.background[0].rgb();
        QVERIFY(view_harness::distance(gallery.pixel(1, 1), top) <= 3 ||
                view_harness::distance(gallery.pixel(gallery.width() - 2, 1), top) <= 3);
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
