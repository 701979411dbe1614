// The root view as the host shows it: its title, both themes with the toolkit's controls in the
// theme's colours, the system theme following the operating system, the minimum-size guard, the
// page transition, the scroll behaviour and the message bar.

#include "ui/view/orvik_palette.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using view_harness::distance;

// Drives the real main window, loaded once and shared by all the tests, and checks it through QML
// properties, invoked navigator methods, synthetic mouse input and grabbed pixels. initTestCase
// brings the navigator past the splash screen to a single StartPage. The tests run in the order
// they are declared and share the theme, the window size and the page stack, so those that open
// pages end at depth 1 again and the resizing one sets a size with room for a whole page. Since
// much of the view is animated or updated later, the tests poll with the QTRY macros wherever a
// value needs time to settle.
class TestAppView : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    // Root item of the view, found by object name in initTestCase. It is also the visual parent
    // for the items the tests create.
    QQuickItem *_app = nullptr;

    // Looks up an object the window exposes as a property: "theme", "colors" or "navigator". An
    // unknown name yields a null pointer, which the callers use unchecked.
    QObject *singleton(const char *name) { return _window->property(name).value<QObject *>(); }

    // Builds an object from inline QML with the running engine, so its imports resolve as they do
    // for the loaded view. On a QML error it logs the errors and returns null, which callers must
    // check. The caller owns the result and holds it in a unique_ptr so it leaves the scene when
    // the test ends.
    QObject *create(const QByteArray &qml, QQuickItem *parent)
    {
        QQmlComponent component(_engine.get());
        component.setData(qml, QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errors();
        // This sets only the visual parent, which makes the item appear in the window. It doesn't
        // pass ownership to that parent.
        if (auto *item = qobject_cast<QQuickItem *>(object))
            item->setParentItem(parent);
        return object;
    }

    // Pictures to look at, when asked for.
    void keepShot(const QString &name)
    {
        // With the variable unset or empty, no frame is grabbed and nothing is written.
        const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            _window->grabWindow().save(QDir(folder).filePath(QStringLiteral("app_view_%1.png").arg(name)));
    }

    // Mode 1 is light, 2 is dark and 0 follows systemDark, as the rows of themes_data show.
    // systemDark is written first so that the wanted value is already in place when the mode
    // becomes 0.
    void setTheme(int mode, bool systemDark = false)
    {
        QObject *theme = singleton("theme");
        theme->setProperty("systemDark", systemDark);
        theme->setProperty("themeMode", mode);
    }

    // The frame the page stack holds as current. It changes with navigation, so a test must fetch
    // it again after a push, pop or reset rather than keep an earlier pointer.
    QQuickItem *currentFrame()
    {
        return _app->property("pages").value<QQuickItem *>()->property("currentItem").value<QQuickItem *>();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, but not before
    // initTestCase.
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        // The store has to be ready before the engine loads the module, so that the view starts
        // with these settings.
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 1));
        _engine = std::make_unique<QQmlApplicationEngine>();
        _window = view_harness::loadMain(*_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        // The assignment is part of the polled condition: the search repeats until the item
        // exists, and _app then holds it. The extra parentheses keep the assignment a single macro
        // argument used as a condition.
        QTRY_VERIFY((_app = _window->findChild<QQuickItem *>(QStringLiteral("orvikVpnApp"))));
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        // The splash screen runs first and, with the terms accepted, hands over by itself.
        QTRY_COMPARE_WITH_TIMEOUT(singleton("navigator")->property("stack").toStringList(), QStringList{"HomePage"},
                                  20000);
        // The checks below read the plain start page's texts.
        QVERIFY(QMetaObject::invokeMethod(singleton("navigator"), "reset", Q_ARG(QString, "StartPage"),
                                          Q_ARG(QVariantMap, {})));
        // The tests that follow count on this starting point: one StartPage at depth 1.
        QTRY_COMPARE(singleton("navigator")->property("stack").toStringList(), QStringList{"StartPage"});
    }

    void cleanupTestCase()
    {
        // Closing waits for the core to be stopped; nothing runs here, so it goes ahead soon.
        _window->close();
        // The first close may be refused while the shutdown is still going on, so close is called
        // again until it reports success.
        QTRY_VERIFY(_window->close());
    }

    void titleAndFirstScreen()
    {
        QCOMPARE(_app->property("title").toString(), QStringLiteral("ORVIK VPN"));
        QCOMPARE(_window->title(), QStringLiteral("ORVIK VPN"));
        QCOMPARE(_app->property("language").toString(), QStringLiteral("en"));
        // firstScreen still names the splash page although the stack has moved on: it tells where
        // the application started, not where it is.
        QCOMPARE(singleton("navigator")->property("firstScreen").toString(), QStringLiteral("SplashPage"));
        QCOMPARE(singleton("navigator")->property("stack").toStringList(), QStringList{"StartPage"});
        QCOMPARE(currentFrame()->property("pageName").toString(), QStringLiteral("StartPage"));
    }

    // Each row gives a mode, the system's setting and whether the result must be dark. The "dark"
    // row has a light system, so it shows that mode 2 wins over it. The two system rows differ
    // only in systemDark and must give opposite results.
    void themes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << 1 << false << false;
        QTest::newRow("dark") << 2 << false << true;
        QTest::newRow("system, os dark") << 0 << true << true;
        QTest::newRow("system, os light") << 0 << false << false;
    }

    // Compares the QML colours with the C++ palette first, then looks at rendered pixels, so both
    // the values and what is drawn from them are covered.
    void themes()
    {
        QFETCH(int, mode);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        setTheme(mode, systemDark);
        const OrvikPalette palette = OrvikPalette::of(dark);
        QCOMPARE(singleton("colors")->property("isDark").toBool(), dark);
        // The dark flag is compared at once, but the colour is polled because it moves gradually
        // to its new value.
        QTRY_COMPARE(singleton("colors")->property("text").value<QColor>(), palette.text);

        auto *title = _window->findChild<QQuickItem *>(QStringLiteral("startTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("color").value<QColor>(), palette.text);

        // The toolkit's own switch, on a screen's frame, takes the theme's accent.
        std::unique_ptr<QObject> screen(create("import QtQuick\nimport QtQuick.Controls\nimport OrvikVpn\n"
                                               "OrvikScaffold { width: 300; height: 200; stars: false\n"
                                               "  Switch { objectName: \"themedSwitch\"; checked: true } }\n",
                                               _app));
        QVERIFY(screen);
        auto *item = screen->findChild<QQuickItem *>(QStringLiteral("themedSwitch"));
        QVERIFY(item);
        // Polls until a grab delivers an image, because reading pixels from a null one would give
        // nothing to compare.
        QTRY_VERIFY(!_window->grabWindow().isNull());
        const QImage shot = _window->grabWindow();
        // Saved before the pixel checks, so a picture is there to look at even when one of them
        // fails.
        if (!qEnvironmentVariableIsEmpty("ORVIK_SCREENSHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("ORVIK_SCREENSHOT_DIR"))
                          .filePath(QStringLiteral("app_view_%1.png").arg(QTest::currentDataTag())));
        // The background runs from background[0] at the top to background[1] at the bottom. The
        // samples lie just inside the two edges, where the colour is almost the end value, and
        // small tolerances take up the rest.
        const QRgb top = shot.pixel(shot.width() / 2, 1);
        QVERIFY2(distance(top, palette.background[0].rgb()) <= 2, qPrintable(QColor(top).name()));
        const QRgb bottom = shot.pixel(shot.width() / 2, shot.height() - 2);
        QVERIFY2(distance(bottom, palette.background[1].rgb()) <= 3, qPrintable(QColor(bottom).name()));
        // Material's checked switch: its track is the accent at half strength over the screen. (Its
        // handle, drawn through an elevation layer, does not render offscreen.)
        const QPointF corner = item->mapToScene(QPointF(item->width() + 4, item->height() / 2));
        // Samples the bare screen 4 units to the right of the switch, at half its height. Item
        // coordinates are logical while the grabbed image is in device pixels, hence the factor:
        // at a ratio of 2, x = 100 reads pixel 200.
        const QRgb under = shot.pixel(int(corner.x() * shot.devicePixelRatio()), int(corner.y() * shot.devicePixelRatio()));
        const QRgb accent = palette.accent.rgb();
        // Half strength is the plain average of each channel: an accent channel of 200 over a
        // background of 100 gives 150.
        const QRgb track = qRgb((qRed(accent) + qRed(under)) / 2, (qGreen(accent) + qGreen(under)) / 2,
                                (qBlue(accent) + qBlue(under)) / 2);
        // Grabs a new frame on each call, so polling can see a switch that is drawn later, and
        // scans the switch's whole rectangle. One pixel close to the expected track colour is
        // enough, so the test doesn't depend on where exactly the track lies.
        const auto accentSeen = [&] {
            const QImage now = _window->grabWindow();
            const qreal dpr = now.devicePixelRatio();
            const QPointF origin = item->mapToScene(QPointF(0, 0));
            bool half = false;
            for (int x = 0; x < int(item->width() * dpr); ++x)
                for (int y = 0; y < int(item->height() * dpr); ++y) {
                    const QRgb p = now.pixel(int(origin.x() * dpr) + x, int(origin.y() * dpr) + y);
                    half = half || distance(p, track) <= 8;
                }
            return half;
        };
        QTRY_VERIFY2(accentSeen(), "the switch shows no accent colour");
    }

    void themeChangeMovesTheColours()
    {
        setTheme(1);
        // The light colours must have settled first, or leftovers of an earlier change would count
        // as steps of this one.
        QTRY_COMPARE(singleton("colors")->property("text").value<QColor>(), OrvikPalette::of(false).text);
        QList<QColor> seen;
        QObject *colors = singleton("colors");
        setTheme(2);
        // Between the two themes on the way.
        QTRY_VERIFY(([&] {
            const QColor now = colors->property("text").value<QColor>();
            if (!seen.contains(now))
                seen.append(now);
            // Ends the polling once the dark colour is reached. Until then each poll adds the
            // colour it finds, if new, to the list.
            return now == OrvikPalette::of(true).text;
        }()));
        // A jump could show two colours at most, the old and the new. A third proves that a value
        // in between was seen.
        QVERIFY2(seen.size() > 2, "the colours jumped instead of moving");
    }

    // The page is never smaller than 380 x 640, and each direction is handled separately: a 300 x
    // 800 window gets a 380 x 800 page and scrolls sideways only. The first row is exactly the
    // minimum and must not scroll.
    void minimumSize_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("scrollsH");
        QTest::addColumn<bool>("scrollsV");
        QTest::newRow("380 x 640") << QSize(380, 640) << QSize(380, 640) << false << false;
        QTest::newRow("300 x 800") << QSize(300, 800) << QSize(380, 800) << true << false;
        QTest::newRow("500 x 500") << QSize(500, 500) << QSize(500, 640) << false << true;
        QTest::newRow("1280 x 720") << QSize(1280, 720) << QSize(1280, 720) << false << false;
    }

    void minimumSize()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, page);
        QFETCH(bool, scrollsH);
        QFETCH(bool, scrollsV);
        _window->resize(window);
        auto *guard = _app->property("minSize").value<QQuickItem *>();
        // Resizing reaches the items later, so both sizes are polled. The guard takes the window's
        // size, while the page inside it may be larger.
        QTRY_COMPARE(guard->size(), QSizeF(window));
        QTRY_COMPARE(currentFrame()->size(), QSizeF(page));
        QCOMPARE(guard->property("scrollsHorizontally").toBool(), scrollsH);
        QCOMPARE(guard->property("scrollsVertically").toBool(), scrollsV);
        // Scroll bars only in the directions that scroll.
        auto *hBar = _app->findChild<QQuickItem *>(QStringLiteral("minSizeHorizontalBar"));
        auto *vBar = _app->findChild<QQuickItem *>(QStringLiteral("minSizeVerticalBar"));
        QVERIFY(hBar && vBar);
        QCOMPARE(hBar->property("active").toBool(), scrollsH);
        QCOMPARE(vBar->property("active").toBool(), scrollsV);
        QTRY_COMPARE(hBar->isVisible(), scrollsH);
        QTRY_COMPARE(vBar->isVisible(), scrollsV);
        // A press at either end of a bar takes the view there.
        auto *area = guard->property("area").value<QObject *>();
        // Clicks at a point given in the bar's own coordinates.
        const auto pressAt = [this](QQuickItem *bar, QPointF at) {
            QTest::mouseClick(_window, Qt::LeftButton, Qt::NoModifier, bar->mapToScene(at).toPoint());
        };
        // The far end is pressed first: the view may already stand at its beginning, so checking
        // that first could pass without the press doing anything.
        if (scrollsV) {
            pressAt(vBar, QPointF(vBar->width() / 2, vBar->height() - 2));
            QTRY_VERIFY(area->property("atYEnd").toBool());
            pressAt(vBar, QPointF(vBar->width() / 2, 2));
            QTRY_VERIFY(area->property("atYBeginning").toBool());
        }
        if (scrollsH) {
            pressAt(hBar, QPointF(hBar->width() - 2, hBar->height() / 2));
            QTRY_VERIFY(area->property("atXEnd").toBool());
            pressAt(hBar, QPointF(2, hBar->height() / 2));
            QTRY_VERIFY(area->property("atXBeginning").toBool());
        }
        QCOMPARE(area->property("interactive").toBool(), scrollsH || scrollsV);
        // Back to a size above the minimum in both directions, so the later tests run without
        // scroll bars.
        _window->resize(420, 760);
    }

    void pageTransition()
    {
        QObject *navigator = singleton("navigator");
        QQuickItem *lower = currentFrame();
        QVERIFY(QMetaObject::invokeMethod(navigator, "push", Q_ARG(QString, "StartPage"), Q_ARG(QVariantMap, {})));
        // The pushed frame is current as soon as push returns, before its transition has run,
        // which lets the test watch it from the start.
        QQuickItem *upper = currentFrame();
        QVERIFY(upper != lower);
        // While the new page fades and slides in, the covered page stays where it is, fully shown.
        bool midway = false;
        QTRY_VERIFY(([&] {
            const double p = upper->property("progress").toDouble();
            if (p > 0 && p < 1) {
                midway = midway || (upper->opacity() > 0 && upper->opacity() < 1);
                if (lower->opacity() != 1 || lower->x() != 0 || !lower->isVisible())
                    return false;
            }
            return p == 1;
        }()));
        // Set only if some poll caught the new page partly transparent. A page that appeared at
        // once would reach progress 1 without it.
        QVERIFY(midway);
        QCOMPARE(upper->property("opening").toBool(), true);
        QCOMPARE(lower->opacity(), 1.0);

        QVERIFY(QMetaObject::invokeMethod(navigator, "pop"));
        // The pop turns the direction at once, while the frame is still on its way out and its
        // progress runs back from 1.
        QCOMPARE(upper->property("opening").toBool(), false);
        QTRY_VERIFY(upper->property("progress").toDouble() < 1);
        QTRY_COMPARE(currentFrame(), lower);
        QCOMPARE(lower->opacity(), 1.0);
        QCOMPARE(navigator->property("depth").toInt(), 1);
    }

    // Going back, or on, while a page is still coming in: the stack ends as the navigator says,
    // with the page on top shown, nothing left over behind it, and input taken again.
    void pageCutShort_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QString>("second");
        // The operations in "first" run one after the other, and "second" interrupts the
        // transition they started. Each row must end at depth 1: push and replace leave two pages,
        // for instance, and pop takes one away.
        QTest::newRow("pushed, then popped") << QStringList{"push"} << "pop";
        QTest::newRow("replaced, then popped") << QStringList{"push", "replace"} << "pop";
        QTest::newRow("pushed, then handed over") << QStringList{"push"} << "handOver";
        QTest::newRow("handed over, then reset") << QStringList{"handOver"} << "reset";
    }

    void pageCutShort()
    {
        QFETCH(QStringList, first);
        QFETCH(QString, second);
        QObject *navigator = singleton("navigator");
        auto *pages = _app->property("pages").value<QQuickItem *>();
        QQuickItem *lower = currentFrame();
        // pop takes no arguments while the others need a page name and a map, and invokeMethod
        // finds a method only when the arguments match.
        const auto call = [navigator](const QString &operation) {
            return operation == QLatin1String("pop")
                       ? QMetaObject::invokeMethod(navigator, "pop")
                       : QMetaObject::invokeMethod(navigator, qPrintable(operation), Q_ARG(QString, "StartPage"),
                                                   Q_ARG(QVariantMap, {}));
        };
        // Nothing is awaited between these calls, so a replace arrives while the push before it
        // has barely begun.
        for (const QString &operation : first)
            QVERIFY(call(operation));
        // Waits until the transition is visibly under way, then makes sure it hasn't ended, so the
        // second operation really cuts it short.
        QTRY_VERIFY(currentFrame()->property("progress").toDouble() > 0.2);
        QVERIFY(pages->property("busy").toBool());
        QVERIFY(call(second));
        QTRY_VERIFY(!pages->property("busy").toBool());
        // Collects the page frames among the stack's children. Only items with a pageName property
        // count, which leaves out any helper items.
        const auto frames = [pages] {
            QList<QQuickItem *> found;
            for (QQuickItem *child : pages->childItems())
                if (child->property("pageName").isValid())
                    found.append(child);
            return found;
        };
        QTRY_COMPARE(frames().size(), 1);
        QQuickItem *top = currentFrame();
        QCOMPARE(frames().constFirst(), top);
        QVERIFY(top->isVisible());
        QCOMPARE(top->opacity(), 1.0);
        // Only a pop has to uncover the very frame that was there before. The other operations
        // name a page to open, so they are not held to the same object.
        if (second == QLatin1String("pop"))
            QCOMPARE(top, lower);
        QCOMPARE(navigator->property("depth").toInt(), 1);
    }

    // A negative drag moves up, towards the end of the list. With rows 40 high in a view of 400, 3
    // rows fit whole and 40 rows make 1600.
    void scrollBehaviour_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("drag");
        QTest::newRow("short list, dragged up") << 3 << -300;
        QTest::newRow("long list, dragged past its end") << 40 << -2000;
        QTest::newRow("long list, dragged down at its start") << 40 << 300;
    }

    void scrollBehaviour()
    {
        QFETCH(int, rows);
        QFETCH(int, drag);
        // The list records the extremes of contentY itself, so an overshoot that springs back
        // between two polls is still noticed. Only %1 is filled in by arg: the "% 2" in the
        // delegate has a space and is no place marker.
        std::unique_ptr<QObject> list(create(
            QStringLiteral(
                "import QtQuick\nimport OrvikVpn\n"
                "OrvikListView { width: 300; height: 400; model: %1\n"
                "  property real lowest: 0; property real highest: 0\n"
                "  onContentYChanged: { lowest = Math.min(lowest, contentY); highest = Math.max(highest, contentY) }\n"
                "  delegate: Rectangle { width: 300; height: 40; color: index % 2 ? 'gray' : 'white' } }\n")
                .arg(rows)
                .toUtf8(),
            _app));
        QVERIFY(list);
        auto *view = qobject_cast<QQuickItem *>(list.get());
        // Lifts the list above the pages, so the mouse events reach it and not what lies beneath.
        view->setZ(100);
        QTRY_VERIFY(view->property("contentHeight").toDouble() > 0);
        // The furthest contentY without overshoot: 1600 - 400 = 1200 for 40 rows. For 3 rows 120 -
        // 400 is negative, so the limit is 0.
        const double maxY = std::max(0.0, view->property("contentHeight").toDouble() - view->height());

        // A mouse drag, in small steps as a hand moves.
        QPoint at(150, drag < 0 ? 380 : 20);
        QTest::mousePress(_window, Qt::LeftButton, {}, at);
        const int steps = 20;
        bool taken = false;
        for (int i = 1; i <= steps; ++i) {
            // Twenty equal steps: a drag of -2000 moves 100 per step and soon leaves the list, but
            // the events still go to the item that holds the mouse grab.
            QTest::mouseMove(_window, at + QPoint(0, drag * i / steps), 16);
            // The list takes the grab only after the pointer has moved some distance and loses it
            // on release, so this is checked after every move.
            taken = taken || _window->mouseGrabberItem() == view;
        }
        QTest::mouseRelease(_window, Qt::LeftButton, {}, at + QPoint(0, drag));
        // The list may go on moving after the release, so the extremes are read only when it has
        // come to rest.
        QTRY_VERIFY(!view->property("moving").toBool());

        QVERIFY2(taken, "the list did not take the mouse drag");
        // The content never went above its start and, by the next check, never past its end: the
        // list stops at its bounds without bouncing.
        QCOMPARE(view->property("lowest").toDouble(), 0.0);
        QVERIFY(view->property("highest").toDouble() <= maxY);
        if (drag < 0)
            QCOMPARE(view->property("contentY").toDouble(), maxY);
    }

    void messageBar()
    {
        QObject *navigator = singleton("navigator");
        QVERIFY(QMetaObject::invokeMethod(navigator, "showMessage", Q_ARG(QString, "Copied")));
        auto *bar = _app->findChild<QQuickItem *>(QStringLiteral("messageBar"));
        QVERIFY(bar);
        // Waits for the bar to be fully shown before its shape and place are checked.
        QTRY_COMPARE(bar->opacity(), 1.0);
        QCOMPARE(bar->property("radius").toDouble(), 14.0);
        // Floating: clear of the window's edges.
        QTRY_COMPARE(bar->mapToItem(_app, QPointF(0, bar->height())).y(), _app->height() - 10);
        QVERIFY(bar->x() > 0);
        keepShot(QStringLiteral("message_bar"));
        QVERIFY(QMetaObject::invokeMethod(navigator, "hideMessage"));
        QTRY_VERIFY(!bar->isVisible());
    }

    void toast()
    {
        QObject *navigator = singleton("navigator");
        int first = 0;
        QVERIFY(QMetaObject::invokeMethod(navigator, "showToast", Q_RETURN_ARG(int, first), Q_ARG(QString, "First"),
                                          Q_ARG(QString, "")));
        // The first toast must be on screen before the second is asked for, so that this tests
        // replacing a visible toast.
        QTRY_VERIFY(_app->findChild<QQuickItem *>(QStringLiteral("toastTitle")));
        int second = 0;
        QVERIFY(QMetaObject::invokeMethod(navigator, "showToast", Q_RETURN_ARG(int, second), Q_ARG(QString, "Second"),
                                          Q_ARG(QString, "sub")));
        // One toast at a time: the first is gone at once.
        QTRY_COMPARE(_app->findChildren<QQuickItem *>(QStringLiteral("toastTitle")).size(), 1);
        QCOMPARE(_app->findChild<QQuickItem *>(QStringLiteral("toastTitle"))->property("text").toString(),
                 QStringLiteral("Second"));
        QTRY_COMPARE(_app->findChild<QQuickItem *>(QStringLiteral("toastCard"))->opacity(), 1.0);
        keepShot(QStringLiteral("toast"));
        // It closes itself after its time.
        QTRY_VERIFY_WITH_TIMEOUT(_app->findChildren<QQuickItem *>(QStringLiteral("toastTitle")).isEmpty(), 8000);
        // The navigator's own state is cleared along with the card, so nothing is left that could
        // show the toast again.
        QCOMPARE(navigator->property("toastTitle").toString(), QString());
    }
};

// Supplies main() with the application object and runs the private slots as tests. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestAppView)
#include "tst_app_view.moc"
