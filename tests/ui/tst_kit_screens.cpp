// The animated decorations as they are drawn: the star field at a fixed sky time and the wordmark
// at three moments of its shine, in both themes. Checks what the pixels must show and saves the
// pictures (to ORVIK_SCREENSHOT_DIR, else <run tree>/screens/kit) to be looked at.

#include "core/star_field.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// One set of colours and opacities. stars() and wordmark() write them into QML source as text, and
// the pixel checks read the same values back through QColor, so each colour must be a string that
// both QML and QColor can parse.
struct Theme
{
    const char *name;
    const char *background;
    const char *stars;
    double starOpacity;
    double lineOpacity;
    const char *base;
    const char *end;
    const char *highlight;
    double reflection;
};

// Some of these values are written again as numbers in the tests: wordmarkReflection uses 0.22 and
// 0xd6 from the dark theme, and wordmarkShine uses the light theme's highlight and limits that
// rest on its blue values. A change here has to be carried over there.
const Theme dark{"dark", "#000000", "#ffffff", 0.32, 0.08, "#d6d6dc", "#9a9aa3", "#ffffff", 0.22};
const Theme light{"light", "#ffffff", "#2f8cff", 0.26, 0.075, "#0a1628", "#2f8cff", "#8cc6ff", 0.16};

// An unset and an empty ORVIK_SCREENSHOT_DIR both lead to the folder in the run tree. The folder
// is made on each call, so a test can save straight into the returned path.
QString shotDir()
{
    QString dir = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("screens/kit"));
    QDir().mkpath(dir);
    return dir;
}

// Compares each channel on its own, limits included, and ignores alpha. For #8cc6ff with tolerance
// 40, red must be 100 to 180, green 158 to 238 and blue at least 215. Tolerance 0 asks for the
// exact colour.
bool near(QRgb pixel, QColor color, int tolerance)
{
    return std::abs(qRed(pixel) - color.red()) <= tolerance && std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

} // namespace

// QTest runs the private slots in the order they are declared. Tests share only _engine, and each
// one that needs a window builds its own, so none depends on what an earlier one left behind.
class TestKitScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> _engine;

    // Wraps body in a Window and loads it into a new engine. Replacing _engine destroys the
    // previous engine and its root objects, so a window from an earlier call must not be used
    // after this one. Returns null when the source gives no single root object, when that root is
    // not a QQuickWindow, or when the window is not exposed in time; callers check before they
    // grab.
    QQuickWindow *load(const QByteArray &body, int width, int height, const char *color = "black")
    {
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        _engine->loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\nWindow { visible: true; width: " +
                          QByteArray::number(width) + "; height: " + QByteArray::number(height) + "; color: \"" +
                          color + "\"\n" + body + "\n}\n");
        if (_engine->rootObjects().size() != 1)
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    // The default time of 12.5 must stay equal to the time given to StarField::frame in
    // starFieldDrawsEveryStarOfTheFrame, or the computed stars and the drawn ones no longer match.
    static QByteArray stars(const Theme &theme, const char *extra = "fixedTime: 12.5")
    {
        return QByteArray("StarNetwork { objectName: \"stars\"; anchors.fill: parent; color: \"") + theme.stars +
               "\"; starOpacity: " + QByteArray::number(theme.starOpacity) +
               "; lineOpacity: " + QByteArray::number(theme.lineOpacity) + "; " + extra + " }";
    }

    // running is false so that the shine stays at the given progress and a grab does not depend on
    // timing.
    static QByteArray wordmark(const Theme &theme, double progress, bool reflection, int size = 23)
    {
        return QByteArray("OrvikWordmark { running: false; size: ") + QByteArray::number(size) +
               "; progress: " + QByteArray::number(progress) + "; reflection: " + (reflection ? "true" : "false") +
               "; baseColor: \"" + theme.base + "\"; endColor: \"" + theme.end + "\"; highlightColor: \"" +
               theme.highlight + "\"; reflectionOpacity: " + QByteArray::number(theme.reflection) + " }";
    }

private Q_SLOTS:
    // QTest calls this before each test function and again before each data row, so the harness
    // call is renewed every time.
    void init() { view_harness::failOnQmlWarnings(); }

    // When this fails, QTest runs none of the tests. Without the variable, the import path would
    // be resolved against the working directory.
    void initTestCase() { QVERIFY2(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"), "ORVIK_RUN_TREE is not set"); }

    void starFieldDrawsEveryStarOfTheFrame_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << 0;
        QTest::newRow("light") << 1;
    }
    void starFieldDrawsEveryStarOfTheFrame()
    {
        QFETCH(int, theme);
        const Theme &t = theme == 0 ? dark : light;
        QQuickWindow *window = load(stars(t), 380, 640, t.background);
        QVERIFY(window);
        const QImage shot = window->grabWindow();
        QVERIFY(!shot.isNull());
        shot.save(QDir(shotDir()).filePath(QStringLiteral("stars_%1.png").arg(QLatin1String(t.name))));

        const QColor background(QLatin1String(t.background));
        // The same size, time and opacities as the item in the window, so the points can be used
        // as pixel positions in the grab. That also takes one image pixel per scene unit.
        const auto frame = StarField::frame(380, 640, 12.5, 1.0, t.starOpacity, t.lineOpacity);
        // The exact star count for a 380 by 640 field; a change to how many stars are laid out has
        // to be made here too.
        QCOMPARE(frame.dots.size(), std::size_t(71));
        int seen = 0;
        int inside = 0;
        for (const auto &dot : frame.dots) {
            const int x = int(dot.center.x);
            const int y = int(dot.center.y);
            if (x < 2 || y < 2 || x >= 378 || y >= 638)
                continue; // in the margin the field travels through out of sight
            ++inside;
            // The star colour shows at a star's centre (the light theme's faintest is a few percent).
            if (!near(shot.pixel(x, y), background, 8))
                ++seen;
        }
        // Keeps the next comparison from passing on few or no stars: more than 50 of the 71 must
        // be in view.
        QVERIFY(inside > 50);
        QCOMPARE(seen, inside);
        // Far from every star and line (the frame's own points say where those are), the background.
        int blank = 0;
        // Samples a grid of 16 rows by 10 columns, 160 points, and tests only those clear of the
        // drawing.
        for (int y = 0; y < 640; y += 40) {
            for (int x = 0; x < 380; x += 40) {
                bool clear = true;
                for (const auto &dot : frame.dots)
                    clear = clear && std::hypot(dot.center.x - x, dot.center.y - y) > 10;
                for (const auto &line : frame.lines) {
                    const auto &a = frame.dots[std::size_t(line.from)].center;
                    const auto &b = frame.dots[std::size_t(line.to)].center;
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    // s is how far along the line, from 0 at a to 1 at b, its nearest point to (x,
                    // y) lies. The clamp keeps that point on the segment. For a (0, 0), b (10, 0)
                    // and the point (14, 3), s is 140 / 100 = 1.4, cut to 1, so the distance is
                    // taken from b: 5, which is clear.
                    const double s = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                    clear = clear && std::hypot(a.x + s * dx - x, a.y + s * dy - y) > 3;
                }
                if (clear) {
                    ++blank;
                    QVERIFY2(near(shot.pixel(x, y), background, 2), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
            }
        }
        // Without this, a frame that left no clear points would pass with no background pixel
        // checked.
        QVERIFY(blank > 20);
    }

    void starFieldFollowsTheSkyClock()
    {
        // With a time of -1 the picture is expected to move by itself, unlike the fixed 12.5 of
        // the other star tests.
        QQuickWindow *window = load(stars(dark, "fixedTime: -1"), 200, 200);
        QVERIFY(window);
        const QImage first = window->grabWindow();
        // The drift is slow but the twinkle changes every frame; wait on frames, not on a fixed time.
        QTRY_VERIFY(window->grabWindow() != first);
    }

    void emptyStarFieldDrawsNothing()
    {
        // The second field has no width from the start, so that case is loaded and rendered too.
        // Only the first is named, which lets findChild pick it out.
        QQuickWindow *window = load("StarNetwork { objectName: \"stars\"; width: 100; height: 100; fixedTime: 3 }\n"
                                    "StarNetwork { width: 0; height: 100; fixedTime: 3 }",
                                    100, 100);
        QVERIFY(window);
        auto *field = window->findChild<QQuickItem *>(QStringLiteral("stars"));
        QVERIFY(field);
        auto blank = [](const QImage &shot) {
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    if (!near(shot.pixel(x, y), Qt::black, 0))
                        return false;
                }
            }
            return true;
        };
        // Shows first that the field does draw at full size; otherwise the blank picture after the
        // height drops to 0 would prove nothing.
        QVERIFY(!blank(window->grabWindow()));
        field->setHeight(0);
        QVERIFY(blank(window->grabWindow()));
    }

    // The light theme's colours tell the tones apart best: on black, base stays dark (blue ≤ 40),
    // the end colour is a strong blue and only the highlight has much red.
    void wordmarkShine_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<bool>("endTone");
        QTest::newRow("before the band") << 0.0 << false << true;
        // endTone is true here whichever of the two colours shows, since the end colour and the
        // highlight both have blue 255.
        QTest::newRow("band across the logo") << 0.2 << true << true;
        QTest::newRow("band gone") << 0.6 << false << false;
    }
    void wordmarkShine()
    {
        QFETCH(double, progress);
        QFETCH(bool, highlight);
        QFETCH(bool, endTone);
        QQuickWindow *window = load(wordmark(light, progress, false, 60), 360, 80);
        QVERIFY(window);
        const QImage shot = window->grabWindow();
        bool sawHighlight = false;
        bool sawEnd = false;
        int maxBlue = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                // The end colour #2f8cff has red 47, below the 100 this match needs, so it is not
                // taken for the highlight.
                sawHighlight = sawHighlight || near(p, QColor(0x8c, 0xc6, 0xff), 40);
                maxBlue = std::max(maxBlue, qBlue(p));
            }
        }
        // 160 lies well between the base's blue of 40 and the 255 of the other two colours.
        sawEnd = maxBlue > 160;
        QCOMPARE(sawHighlight, highlight);
        QCOMPARE(sawEnd, endTone);
        // Text edges blended with the black window only get darker, so blue cannot pass the base's
        // 40; the 2 above it allows for rounding.
        if (!endTone && !highlight)
            QVERIFY(maxBlue <= 42); // all base
    }

    void wordmarkShineRunsAndStops()
    {
        // The spinning square keeps frames coming after the wordmark stops.
        QQuickWindow *window = load("OrvikWordmark { objectName: \"logo\" }\n"
                                    "Rectangle { y: 30; width: 20; height: 20\n"
                                    "  RotationAnimation on rotation { to: 360; loops: Animation.Infinite } }",
                                    200, 60);
        QVERIFY(window);
        auto *logo = window->findChild<QQuickItem *>(QStringLiteral("logo"));
        QVERIFY(logo);
        // The cycle advances with the frames and stays within 0..1.
        QTRY_VERIFY(logo->property("progress").toDouble() > 0.05);
        QVERIFY(logo->property("progress").toDouble() < 1.0);
        logo->setProperty("running", false);
        const double stopped = logo->property("progress").toDouble();
        // Counting starts after the value is read, so three more frames have been shown before the
        // comparison. A wordmark still running would have moved on by then.
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        QTRY_VERIFY(frames.count() >= 3);
        QCOMPARE(logo->property("progress").toDouble(), stopped);
    }

    void wordmarkReflection()
    {
        QQuickWindow *window =
            load(QByteArray("Column { ") + wordmark(dark, 0.6, true, 40) + "\n" + wordmark(dark, 0.6, false, 40) + " }",
                 300, 140);
        QVERIFY(window);
        // The window's first child item is the Column, and its children are the two wordmarks in
        // the order written.
        auto items = window->contentItem()->childItems().first()->childItems();
        QCOMPARE(items.size(), 2);
        // The reflection adds 38 percent to the height: 40 becomes 55.2, while the wordmark
        // without one stays at 40.
        QCOMPARE(items[0]->height(), 40 * 1.38);
        QCOMPARE(items[1]->height(), 40.0);
        const QImage shot = window->grabWindow();
        // The mirror image: present, dimmer than the text (at most 0.22 of the base colour).
        int textMax = 0;
        int mirrorMax = 0;
        int mirrorPixels = 0;
        for (int x = 0; x < shot.width(); ++x) {
            for (int y = 0; y < 40; ++y)
                textMax = std::max(textMax, qGreen(shot.pixel(x, y)));
            // Rows 40 to 54 hold only the mirror image. The Column has no spacing, so the second
            // wordmark starts at 55.2 and must be kept out.
            for (int y = 40; y < 55; ++y) {
                const int g = qGreen(shot.pixel(x, y));
                mirrorMax = std::max(mirrorMax, g);
                mirrorPixels += g > 4 ? 1 : 0;
            }
        }
        QVERIFY(textMax > 200);
        QVERIFY(mirrorPixels > 20);
        // 0.22 of the base's green 214 is 47 after truncation, and 3 more for rounding makes the
        // limit 50.
        QVERIFY2(mirrorMax <= int(0.22 * 0xd6) + 3, qPrintable(QString::number(mirrorMax)));
    }

    void picturesOfTheShine()
    {
        for (const Theme *theme : {&dark, &light}) {
            // The stars come first in the Item, so the wordmarks are painted over them. The column
            // ends at about 217 of the 260 height: 24 + 3 × 38.64 + 3 × 18 + 23.
            QByteArray body =
                "Item { anchors.fill: parent\n" + stars(*theme) + "\n Column { x: 24; y: 24; spacing: 18\n";
            for (double progress : {0.0, 0.2, 0.6})
                body += wordmark(*theme, progress, true, 28) + "\n";
            body += wordmark(*theme, 0.12, false, 23) + "\n } }";
            QQuickWindow *window = load(body, 380, 260, theme->background);
            QVERIFY(window);
            const QImage shot = window->grabWindow();
            QVERIFY(!shot.isNull());
            QVERIFY(
                shot.save(QDir(shotDir()).filePath(QStringLiteral("wordmark_%1.png").arg(QLatin1String(theme->name)))));
        }
    }

    // Every icon draws something at the size the kit uses, and the flag is a 3:2 picture; a sheet
    // of them all is saved to be looked at.
    void assetsLoad()
    {
        const QString icons = QFINDTESTDATA("../../app/assets/icons");
        QVERIFY(!icons.isEmpty());
        const QStringList names = QDir(icons).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 6);
        for (const char *needed : {"add", "arrow_back", "chevron_right", "globe", "diamond", "check"})
            QVERIFY2(names.contains(QLatin1String(needed) + QLatin1String(".svg")), needed);

        const int cell = 48;
        // Eight icons to a row, with the row count rounded up: 8 icons give (8 + 7) / 8 = 1 row, 9
        // give 2.
        QImage sheet(cell * 8, cell * int((names.size() + 7) / 8), QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        for (int k = 0; k < names.size(); ++k) {
            QImage icon;
            QVERIFY2(icon.load(QDir(icons).filePath(names[k])), qPrintable(names[k]));
            // Scaling keeps the proportions, so an icon may come out narrower or lower than 32;
            // the loops below use its real size.
            icon = icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
            int inked = 0;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x)
                    inked += qAlpha(icon.pixel(x, y)) > 128 ? 1 : 0;
            }
            QVERIFY2(inked > 20, qPrintable(names[k]));
            // A 32 pixel icon sits 8 in from each side of its 48 pixel cell; icon 9 goes to (56,
            // 56). The painter is a temporary that ends with the statement, so none is still
            // active on the sheet when it is saved.
            QPainter(&sheet).drawImage((k % 8) * cell + 8, (k / 8) * cell + 8, icon);
        }
        QVERIFY(sheet.save(QDir(shotDir()).filePath(QStringLiteral("icons.png"))));

        const QImage flag(QFINDTESTDATA("../../app/assets/flags/sg.png"));
        QVERIFY(!flag.isNull());
        // Cross-multiplied to stay in whole numbers, so a size that is only nearly 3:2 fails.
        QCOMPARE(flag.width() * 2, flag.height() * 3);
        // Red above, white below.
        QVERIFY(near(flag.pixel(flag.width() - 5, 5), QColor(0xEF, 0x33, 0x40), 2));
        QVERIFY(near(flag.pixel(5, flag.height() - 5), Qt::white, 0));
    }

    // Does not use load(), because waiting for exposure there runs the event loop and the
    // animation could move before its starting values are read.
    void fadeSlideInStartsInvisibleAndRises()
    {
        _engine = std::make_unique<QQmlApplicationEngine>();
        _engine->addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        _engine->loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                          "Window { visible: true; width: 100; height: 100\n"
                          " FadeSlideIn { objectName: \"fade\"; delay: 0; offset: 18\n"
                          "  Rectangle { width: 50; height: 30; color: \"white\" } } }\n");
        QCOMPARE(_engine->rootObjects().size(), 1);
        auto *fade = _engine->rootObjects().first()->findChild<QQuickItem *>(QStringLiteral("fade"));
        QVERIFY(fade);
        // Before the event loop turns even once: invisible, shifted down, but already taking its space.
        QCOMPARE(fade->property("progress").toDouble(), 0.0);
        QCOMPARE(fade->implicitHeight(), 30.0);
        QCOMPARE(fade->implicitWidth(), 50.0);
        // This wait is what turns the event loop, so the animation can only run from here on.
        QTRY_COMPARE(fade->property("progress").toDouble(), 1.0);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(TestKitScreens)
#include "tst_kit_screens.moc"
