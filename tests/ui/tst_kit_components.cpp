// The kit's components driven as a person would: taps, long presses, secondary clicks, the toast
// and the sheet; and their sizes and colours in both themes.

#include "core/kit_style.h"
#include "ui/view/orvik_palette.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Loads short pieces of QML into a window, finds the kit's items by objectName, sends them mouse
// events at scene positions and compares their properties, colours and geometry with expected
// values. load() has to come first in a test, because the helpers work on the window it leaves in
// _window, and a new load replaces the engine together with the previous window. Values that
// animate or arrive later are polled with the QTRY macros, while states that must change at once
// are compared directly. Expected colours come from OrvikPalette and KitStyle or are written out
// in the test.
bool sameColor(const QColor &a, const QColor &b)
{
    // One step of difference per channel is allowed because fractional alphas are rounded to 8
    // bits: 0.13 of 255 is 33.15, which may be held as 33 or 34 depending on the path it took.
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestKitComponents : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQmlApplicationEngine> _engine;
    // Not owned: the window is a root object of _engine and is destroyed with it, so pointers to
    // its items must not be kept across a load().
    QQuickWindow *_window = nullptr;

    // Wraps body in a Window and returns it once it is on screen, or nullptr when the QML does not
    // compile, the root is not a window or it is not exposed in time. Callers wrap the call in
    // QVERIFY so that a failure ends the test before the helpers use _window.
    QQuickWindow *load(const QByteArray &body, int width = 420, int height = 760)
    {
        // Cleared before the old engine goes, so that a failed load leaves null here instead of a
        // pointer to a destroyed window.
        _window = nullptr;
        _engine = std::make_unique<QQmlApplicationEngine>();
        // Must precede loadData(), which resolves "import OrvikVpn" through this path while it
        // compiles the text.
        _engine->addImportPath(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        // The singletons are bound to window properties because C++ can then reach them by name
        // through singleton(). The body follows them inside the same Window, so it must not
        // declare theme, colors, navigator or kit again.
        _engine->loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\nWindow { visible: true; width: " +
                          QByteArray::number(width) + "; height: " + QByteArray::number(height) +
                          "\n property QtObject theme: OrvikTheme\n property QtObject colors: OrvikColors\n"
                          " property QtObject navigator: Navigator\n property QtObject kit: OrvikKit\n" +
                          body + "\n}\n");
        // A compile error leaves the list of root objects empty.
        if (_engine->rootObjects().size() != 1)
            return nullptr;
        _window = qobject_cast<QQuickWindow *>(_engine->rootObjects().first());
        // Waits for exposure because an unexposed window does not render, and the polled
        // animations would have no frames to run on.
        if (_window && !QTest::qWaitForWindowExposed(_window))
            return nullptr;
        return _window;
    }

    // The name must be one of the four properties declared in load(); another name gives null.
    QObject *singleton(const char *name) { return _window->property(name).value<QObject *>(); }
    // Searches the object tree recursively and returns one match, or null. Where several
    // components contain an item of the same name, search from the particular component instead.
    QQuickItem *item(const char *name) { return _window->findChild<QQuickItem *>(QLatin1String(name)); }
    // QTest's mouse functions take window positions, which for a QQuickWindow are scene positions,
    // so the item's own centre has to be mapped first.
    static QPoint centre(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Sets the theme and waits until the palette has finished moving to it.
    bool setDark(bool dark)
    {
        // In this property 2 selects dark and 1 selects light, whatever the system theme is.
        singleton("theme")->setProperty("themeMode", dark ? 2 : 1);
        // The text colour stands for the whole palette: the tests read the other colours right
        // after this returns. The match is exact, so a blend halfway through the change does not
        // pass, and a timeout returns false.
        const QColor text = OrvikPalette::of(dark).text;
        return QTest::qWaitFor([&] { return singleton("colors")->property("text").value<QColor>() == text; });
    }
    // The press scale is applied to the first child item, not to the Pressable itself. value(0)
    // gives null for an item without children.
    static QQuickItem *pressHolder(QQuickItem *pressable) { return pressable->childItems().value(0); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so the check
    // covers every row.
    void init() { view_harness::failOnQmlWarnings(); }

    // Runs once before the tests; if it fails none of them run, so a missing variable is reported
    // here and not as a failed import in each test.
    void initTestCase() { QVERIFY2(!qEnvironmentVariableIsEmpty("ORVIK_RUN_TREE"), "ORVIK_RUN_TREE is not set"); }

    void pressableTapLongPressAndSecondaryClick()
    {
        // The counters are declared on the Pressable itself, which lets the actions increment them
        // by bare name and the test read them with property().
        QVERIFY(load("Pressable { objectName: \"p\"; width: 120; height: 60; pressedScale: 0.9\n"
                     " property int taps: 0; property int longs: 0; property int seconds: 0\n"
                     " tapAction: () => taps++; longPressAction: () => longs++; secondaryAction: () => seconds++\n"
                     " Rectangle { width: 120; height: 60; color: \"red\" } }"));
        QQuickItem *p = item("p");
        QVERIFY(p);
        QCOMPARE(item("pressArea")->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(_window, Qt::LeftButton, {}, centre(p));
        QCOMPARE(p->property("taps").toInt(), 1);
        QCOMPARE(p->property("longs").toInt(), 0);

        // Held: shrinks while pressed, then the long press runs and no tap follows.
        QTest::mousePress(_window, Qt::LeftButton, {}, centre(p));
        // The pressed flag changes with the event, so it is compared at once; the scale is
        // animated and has to be polled.
        QVERIFY(p->property("pressed").toBool());
        QTRY_COMPARE(pressHolder(p)->scale(), 0.9);
        // The button stays down while this polls, and that is what lets the hold time run out.
        QTRY_COMPARE(p->property("longs").toInt(), 1);
        QTest::mouseRelease(_window, Qt::LeftButton, {}, centre(p));
        // Still 1 from the earlier click: the release that ends a long press must not add a tap.
        QCOMPARE(p->property("taps").toInt(), 1);
        QVERIFY(!p->property("pressed").toBool());
        QTRY_COMPARE(pressHolder(p)->scale(), 1.0);

        QTest::mouseClick(_window, Qt::RightButton, {}, centre(p));
        QCOMPARE(p->property("seconds").toInt(), 1);
        // The secondary click has its own action and must leave the tap count at 1.
        QCOMPARE(p->property("taps").toInt(), 1);
    }

    void pressableWithoutLongPressTakesAHeldTapAsATap()
    {
        QVERIFY(load("Pressable { objectName: \"p\"; width: 80; height: 40; property int taps: 0\n"
                     " tapAction: () => taps++ }"));
        QQuickItem *p = item("p");
        QObject *area = nullptr;
        // The mouse area is found by class name because QQuickMouseArea is declared only in Qt's
        // private headers.
        for (QObject *o : p->findChildren<QObject *>())
            if (o->inherits("QQuickMouseArea"))
                area = o;
        QVERIFY(area);
        // The string form of the signal is needed for the same reason: neither the class nor its
        // event type can be named in a function pointer here.
        QSignalSpy held(area, SIGNAL(pressAndHold(QQuickMouseEvent *)));
        QTest::mousePress(_window, Qt::LeftButton, {}, centre(p));
        // Past the long-press time: the press was held.
        QTRY_COMPARE(held.count(), 1);
        QTest::mouseRelease(_window, Qt::LeftButton, {}, centre(p));
        // With no longPressAction to take the hold, the release still counts as one tap.
        QCOMPARE(p->property("taps").toInt(), 1);
    }

    void disabledPressable_data()
    {
        QTest::addColumn<bool>("dim");
        QTest::addColumn<double>("opacity");
        QTest::newRow("dimmed") << true << KitStyle::dimmedOpacity;
        QTest::newRow("not dimmed") << false << 1.0;
    }
    void disabledPressable()
    {
        QFETCH(bool, dim);
        QFETCH(double, opacity);
        // No action is given, and that alone must disable the press area. The two rows differ only
        // in whether the item also fades.
        QVERIFY(load(QByteArray("Pressable { objectName: \"p\"; width: 80; height: 40; dimWhenDisabled: ") +
                     (dim ? "true" : "false") + " }"));
        QQuickItem *p = item("p");
        QTRY_COMPARE(p->opacity(), opacity);
        QVERIFY(!item("pressArea")->property("enabled").toBool());
        // Press and release are sent separately so that the pressed flag and the scale can be read
        // while the button is down.
        QTest::mousePress(_window, Qt::LeftButton, {}, centre(p));
        QVERIFY(!p->property("pressed").toBool());
        QCOMPARE(pressHolder(p)->scale(), 1.0);
        QTest::mouseRelease(_window, Qt::LeftButton, {}, centre(p));
    }

    void buttonsRunTheirActions()
    {
        // The actions add 1, 10 and 100, so the total tells which of them ran: 111 means once
        // each, while 112 would mean that the accent button ran twice. In each action parent is
        // the Column.
        QVERIFY(
            load("Column { property int runs: 0; objectName: \"col\"\n"
                 " AccentButton { objectName: \"accent\"; label: \"Connect\"; icon: \"power\"; tapAction: () => "
                 "parent.runs++ }\n"
                 " GlassIconButton { objectName: \"icon\"; icon: \"add\"; size: 40; tapAction: () => parent.runs += "
                 "10 }\n"
                 " ProBadgeButton { objectName: \"pro\"; tapAction: () => parent.runs += 100 } }"));
        QObject *col = item("col");
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre(item("accent")));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre(item("icon")));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre(item("pro")));
        QCOMPARE(col->property("runs").toInt(), 111);
    }

    void sizes()
    {
        QVERIFY(load("Column {\n"
                     " AccentButton { objectName: \"accent\"; label: \"Connect\"; tapAction: () => {} }\n"
                     " ProBadgeButton { objectName: \"pro\"; tapAction: () => {} }\n"
                     " Pill { objectName: \"pill\"; text: \"VLESS\" }\n"
                     " SectionLabel { objectName: \"section\"; text: \"General\" }\n"
                     " GlassGroup { width: 300; GlassRow { objectName: \"row\"; icon: \"info\"; label: \"About\"; "
                     "value: \"1.0\" } } }"));
        QQuickItem *accent = item("accent");
        QQuickItem *label = item("accentLabel");
        // Compared with the label's own implicit size because text metrics depend on the font: a
        // label 18 high must give a button 46 high.
        QCOMPARE(accent->height(), label->implicitHeight() + 28);
        QCOMPARE(accent->width(), label->implicitWidth() + 40);
        QCOMPARE(item("accentFill")->property("radius").toDouble(), 16.0);
        QCOMPARE(label->property("font").value<QFont>().pixelSize(), 15);
        QCOMPARE(label->property("font").value<QFont>().weight(), QFont::Bold);

        QCOMPARE(item("pro")->height(), 39.0);
        // Half of the 39 height, which makes the ends full half circles.
        QCOMPARE(item("proBadgeCapsule")->property("radius").toDouble(), 19.5);
        QCOMPARE(item("proBadgeText")->property("text").toString(), QStringLiteral("PREMIUM"));
        QCOMPARE(item("proBadgeText")->property("font").value<QFont>().weight(), QFont::ExtraBold);

        QQuickItem *pill = item("pill");
        QQuickItem *pillText = item("pillText");
        QCOMPARE(pill->width(), pillText->implicitWidth() + 14);
        QCOMPARE(pill->height(), pillText->implicitHeight() + 4);
        QCOMPARE(pill->property("radius").toDouble(), 6.0);
        QCOMPARE(pillText->property("font").value<QFont>().pixelSize(), 10);

        QQuickItem *section = item("sectionText");
        // The text property itself must be in capitals; capitals made by the font's capitalisation
        // setting would leave "General" here and fail.
        QCOMPARE(section->property("text").toString(), QStringLiteral("GENERAL"));
        QCOMPARE(section->x(), 4.0);
        QCOMPARE(section->y(), 18.0);
        // The 26 is the 18 above the text, checked as its y, plus 8 below it.
        QCOMPARE(item("section")->height(), section->implicitHeight() + 26);
        const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        // A pixel size is a whole number and cannot hold 11.5, so the font's size is read in
        // points and converted: at 96 dpi, 8.625 points * 96 / 72 = 11.5 pixels.
        QVERIFY(std::abs(section->property("font").value<QFont>().pointSizeF() * dpi / 72 - 11.5) < 0.01);

        QQuickItem *row = item("row");
        // The taller of icon and label sets the height, with 14 above and below: a label 18 high
        // gives 21 + 28 = 49, one 24 high gives 52.
        QCOMPARE(row->height(), std::max(21.0, item("rowLabel")->implicitHeight()) + 28);
        QCOMPARE(item("rowIcon")->width(), 21.0);
        QCOMPARE(item("rowIcon")->x(), 0.0); // inside the 14 padding of its row
        QCOMPARE(item("rowLabel")->property("font").value<QFont>().pixelSize(), 15);
        QCOMPARE(item("rowValue")->property("font").value<QFont>().pixelSize(), 14);
        // Without a tap action: no chevron, no ink.
        QVERIFY(!item("rowChevron")->isVisible());
        QVERIFY(!item("rowArea")->property("enabled").toBool());
    }

    void iconButtonSizes_data()
    {
        QTest::addColumn<int>("size");
        // The odd size 39 checks that halves are kept: its disc radius must be 19.5, not 19.
        for (int size : {32, 39, 40, 58, 104})
            QTest::addRow("%d", size) << size;
    }
    void iconButtonSizes()
    {
        QFETCH(int, size);
        QVERIFY(load("GlassIconButton { objectName: \"b\"; icon: \"add\"; size: " + QByteArray::number(size) +
                     "; tapAction: () => {} }"));
        QCOMPARE(item("b")->width(), double(size));
        QCOMPARE(item("b")->height(), double(size));
        // The icon scales with the button and is not rounded to whole pixels: 0.44 * 40 = 17.6.
        QCOMPARE(item("iconButtonIcon")->width(), 0.44 * size);
        QCOMPARE(item("iconButtonDisc")->property("radius").toDouble(), size / 2.0);
    }

    void groupDividers_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("dividers");
        QTest::newRow("one row") << 1 << 0;
        QTest::newRow("three rows") << 3 << 2;
    }
    void groupDividers()
    {
        QFETCH(int, rows);
        QFETCH(int, dividers);
        QByteArray body = "GlassGroup { objectName: \"g\"; width: 300\n";
        // The rows have the same icon and one short label each, so they come out equally high; the
        // height check at the end relies on that.
        for (int i = 0; i < rows; ++i)
            body += " GlassRow { icon: \"info\"; label: \"Row " + QByteArray::number(i) + "\"; tapAction: () => {} }\n";
        QVERIFY(load(body + "}"));
        QQuickItem *group = item("g");
        // Polls until the group has a height, so that the dividers and rows below are not read
        // before layout.
        QTRY_VERIFY(group->height() > 0);
        int visible = 0;
        // findChildren also returns hidden dividers, so they are skipped and only the visible ones
        // counted.
        for (QQuickItem *d : _window->findChildren<QQuickItem *>(QStringLiteral("groupDivider"))) {
            if (!d->isVisible())
                continue;
            ++visible;
            QCOMPARE(d->x(), 52.0);
            QCOMPARE(d->height(), 1.0);
            // The divider is inset on the left only: it starts at 52 and runs to the right edge,
            // 248 wide in a group of 300.
            QCOMPARE(d->width(), 300.0 - 52);
        }
        QCOMPARE(visible, dividers);
        // Rows, and between each two the divider's 1 high gap.
        const double rowHeight = item("rowArea")->height();
        // Three rows of 49 must give 3 * 49 + 2 = 149; a single row adds nothing.
        QCOMPARE(group->height(), rows * rowHeight + (rows - 1));
    }

    // An icon button's hint is drawn in the client's theme, not the toolkit's grey, and a press
    // puts it away until the pointer leaves.
    void iconButtonHint_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void iconButtonHint()
    {
        QFETCH(bool, dark);
        // Placed at 60, 60 so that the point 5, 5 used below lies outside the button.
        QVERIFY(load("GlassIconButton { objectName: \"hinted\"; x: 60; y: 60; icon: \"add\"; tooltip: \"Test all\";"
                     " tapAction: () => {} }"));
        QVERIFY(setDark(dark));
        QQuickItem *button = item("hinted");
        QQuickItem *loader = item("iconButtonHint");
        QVERIFY(button && loader);
        // From outside the button, so that the pointer enters it.
        QTest::mouseMove(_window, QPoint(5, 5));
        QTest::mouseMove(_window, centre(button));
        // The hint is created only on hover, so the loader's item is null at first and is polled
        // until it exists.
        QTRY_VERIFY(loader->property("item").value<QObject *>());
        QObject *hint = loader->property("item").value<QObject *>();
        const auto *background = hint->property("background").value<QQuickItem *>();
        const auto *text = hint->property("contentItem").value<QQuickItem *>();
        QVERIFY(background && text);
        QVERIFY(sameColor(background->property("color").value<QColor>(), OrvikPalette::of(dark).sheet));
        QVERIFY(sameColor(text->property("color").value<QColor>(), OrvikPalette::of(dark).text));
        QCOMPARE(text->property("text").toString(), QStringLiteral("Test all"));
        QTest::mousePress(_window, Qt::LeftButton, {}, centre(button));
        // The pointer is still over the button here, so it is the press that removes the hint.
        // After this hint, background and text may point to deleted objects, which is why their
        // checks come first.
        QTRY_VERIFY(!loader->property("item").value<QObject *>());
        QTest::mouseRelease(_window, Qt::LeftButton, {}, centre(button));
    }

    void coloursFollowTheTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << true;
        QTest::newRow("light") << false;
    }
    void coloursFollowTheTheme()
    {
        QFETCH(bool, dark);
        QVERIFY(
            load("Column {\n"
                 " GlassContainer { objectName: \"plain\"; width: 100; height: 40 }\n"
                 " GlassContainer { objectName: \"bordered\"; width: 100; height: 40; borderColor: \"red\" }\n"
                 " GlassIconButton { objectName: \"outlined\"; icon: \"add\"; outlined: true; tapAction: () => {} }\n"
                 " ServerAvatar { objectName: \"avatar\"; size: 40 }\n"
                 " Pill { objectName: \"pill\"; text: \"VLESS\"; tint: OrvikKit.protocolColor(\"VLESS\") }\n"
                 " GlassRow { objectName: \"row\"; icon: \"info\"; label: \"About\"; value: \"v\"; tapAction: () => {} "
                 "}\n"
                 " SectionLabel { text: \"x\" } }"));
        // Set after load(), because the theme object is reached through the loaded window.
        QVERIFY(setDark(dark));
        const OrvikPalette palette = OrvikPalette::of(dark);
        const auto surfaces = _window->findChildren<QQuickItem *>(QStringLiteral("glassSurface"));
        QVERIFY(surfaces.size() >= 2);
        // Both containers have a child of this name, so each search starts at its own container;
        // item() would return the same one twice.
        QQuickItem *plain = item("plain")->findChild<QQuickItem *>(QStringLiteral("glassSurface"));
        QQuickItem *bordered = item("bordered")->findChild<QQuickItem *>(QStringLiteral("glassSurface"));
        QVERIFY(sameColor(plain->property("color").value<QColor>(), palette.surface));
        QObject *plainBorder = plain->property("border").value<QObject *>();
        QVERIFY(sameColor(plainBorder->property("color").value<QColor>(), palette.border));
        QCOMPARE(plainBorder->property("width").toDouble(), 1.0);
        QObject *redBorder = bordered->property("border").value<QObject *>();
        QVERIFY(sameColor(redBorder->property("color").value<QColor>(), Qt::red));
        // A border colour given by the user of the container also makes the line thicker, 1.4
        // instead of the default 1.
        QCOMPARE(redBorder->property("width").toDouble(), 1.4);

        QObject *outline = item("iconButtonOutline")->property("border").value<QObject *>();
        QVERIFY(sameColor(outline->property("color").value<QColor>(), KitStyle::headerOutline(dark)));
        QCOMPARE(outline->property("width").toDouble(), 1.2);
        QVERIFY(sameColor(item("avatar")->property("color").value<QColor>(), KitStyle::avatarDisc(dark)));
        QVERIFY(sameColor(item("avatarGlobe")->property("color").value<QColor>(), palette.subText));

        // The pill's fill is its tint at 0.13 alpha and its text is the same tint at full
        // strength. Both rows expect these values, since the tint does not follow the theme.
        QColor pillFill = QColor(0xFF8B7CFF);
        pillFill.setAlphaF(0.13f);
        QVERIFY(sameColor(item("pill")->property("color").value<QColor>(), pillFill));
        QVERIFY(sameColor(item("pillText")->property("color").value<QColor>(), QColor(0xFF8B7CFF)));

        QVERIFY(sameColor(item("rowLabel")->property("color").value<QColor>(), palette.text));
        QVERIFY(sameColor(item("rowValue")->property("color").value<QColor>(), palette.subText));
        QVERIFY(sameColor(item("rowIcon")->property("color").value<QColor>(), palette.text));
        QColor chevron = palette.subText;
        // setAlphaF() replaces the alpha and does not multiply it, so the chevron is expected at
        // exactly 0.6 whatever alpha subText has.
        chevron.setAlphaF(0.6f);
        QVERIFY(sameColor(item("rowChevron")->property("color").value<QColor>(), chevron));
        QVERIFY(sameColor(item("sectionText")->property("color").value<QColor>(), palette.subText));

        // Once the 250 ms change has settled, the card's shadow is the picture of this theme's
        // shadows only.
        const QString kind = dark ? QStringLiteral("/dark/") : QStringLiteral("/light/");
        // Counts the shadow pictures shown inside the plain card, by the theme named in their
        // source. While the themes cross over both may be present, so the result is polled.
        auto onlyThisTheme = [&] {
            int mine = 0, other = 0;
            // Repeater-made items are in the item tree, not the object tree.
            QList<QQuickItem *> all = item("plain")->childItems();
            // Walks the tree level by level by appending to the list it is reading. The index is
            // needed because appending can move the list's storage, which would break an iterator
            // or a range-based loop.
            for (int i = 0; i < all.size(); ++i)
                all += all[i]->childItems();
            for (QQuickItem *child : all) {
                const QString source = child->property("source").toString();
                // isVisible() stays true for an item faded to opacity 0, so the old theme's
                // picture must be hidden or gone, not merely transparent.
                if (!child->isVisible() || !source.startsWith(QLatin1String("image://orvikshadow/")))
                    continue;
                ++(source.contains(kind) ? mine : other);
            }
            return mine == 1 && other == 0;
        };
        QTRY_VERIFY(onlyThisTheme());
    }

    void flags_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        // A flag with a picture shows it, and the text columns of this row are not read. Without a
        // picture a country flag falls back to its two letters, and other text is shown as it is.
        QTest::newRow("Singapore") << QStringLiteral("🇸🇬") << true << QString() << 0;
        // For the badge size of 60 used in the test, 18 is 0.3 of the size for the letters and the
        // 30 of the next row is 0.5.
        QTest::newRow("Germany") << QStringLiteral("🇩🇪") << false << QStringLiteral("DE") << 18;
        QTest::newRow("no flag") << QStringLiteral("★") << false << QStringLiteral("★") << 30;
    }
    void flags()
    {
        QFETCH(QString, flag);
        QFETCH(bool, picture);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        // load() takes bytes and QML source is UTF-8, so the flag is encoded before it is joined
        // in.
        QVERIFY(load("FlagBadge { objectName: \"badge\"; size: 60; flag: \"" + flag.toUtf8() + "\" }"));
        QQuickItem *image = item("flagPicture");
        QQuickItem *label = item("flagText");
        QCOMPARE(image->isVisible(), picture);
        QCOMPARE(label->isVisible(), !picture);
        if (picture) {
            QVERIFY(image->property("loaded").toBool());
            QCOMPARE(image->width(), 0.62 * 60);
            // The picture keeps a 3:2 shape: 37.2 wide and 24.8 high in a badge of 60.
            QCOMPARE(image->height(), 0.62 * 60 * 2 / 3);
            QCOMPARE(image->property("radius").toDouble(), 3.0);
        } else {
            QCOMPARE(label->property("text").toString(), text);
            QCOMPARE(label->property("font").value<QFont>().pixelSize(), pixelSize);
        }
    }

    // The power button's logo keeps the picture's own colours: its blue-to-violet disc, not a
    // tinted or empty circle.
    void powerLogoDrawsThePicture()
    {
        QVERIFY(load("PowerButtonLayer { objectName: \"logo\"; kind: \"logo\"; width: 200; height: 200 }"));
        const QImage shot = _window->grabWindow();
        int coloured = 0;
        // From 20 up to 176 in steps of 4 gives 40 samples each way, 1600 in all; more than 533 of
        // them must be coloured.
        for (int y = 20; y < 180; y += 4)
            for (int x = 20; x < 180; x += 4) {
                const QColor c = shot.pixelColor(x, y);
                // White and grey have equal red and blue, so they are not counted; only a clear
                // lead of blue over red is.
                if (c.blue() - c.red() > 60)
                    ++coloured;
            }
        // About half the samples lie on the disc's gradient (the rest: the white symbol and the corners).
        QVERIFY2(coloured > 40 * 40 / 3, qPrintable(QString::number(coloured)));
    }

    void avatarShowsAGlobeWithoutAFlag()
    {
        QVERIFY(load("Column { ServerAvatar { objectName: \"none\"; size: 40 }\n"
                     " ServerAvatar { objectName: \"sg\"; size: 40; flag: \"🇸🇬\" } }"));
        QVERIFY(item("none")->findChild<QQuickItem *>(QStringLiteral("avatarGlobe"))->isVisible());
        // The globe is half the avatar's size.
        QCOMPARE(item("none")->findChild<QQuickItem *>(QStringLiteral("avatarGlobe"))->width(), 20.0);
        // The globe item exists in both avatars and is only hidden when a flag is given, so the
        // lookup must not return null here.
        QVERIFY(!item("sg")->findChild<QQuickItem *>(QStringLiteral("avatarGlobe"))->isVisible());
        QVERIFY(item("sg")->findChild<QQuickItem *>(QStringLiteral("flagPicture"))->isVisible());
    }

    void toastReplacesAndClosesOnTapOnce()
    {
        QVERIFY(load("ToastHost { objectName: \"host\"; anchors.fill: parent }"));
        QObject *navigator = singleton("navigator");
        auto toasts = [&] {
            QList<QQuickItem *> shown;
            for (QQuickItem *c : _window->findChildren<QQuickItem *>(QStringLiteral("toastCard")))
                shown.append(c);
            return shown;
        };
        int first = 0;
        // The returned number identifies this toast; it is kept to test a dismissal that comes too
        // late.
        QVERIFY(QMetaObject::invokeMethod(navigator, "showToast", Q_RETURN_ARG(int, first), Q_ARG(QString, "First"),
                                          Q_ARG(QString, "")));
        QTRY_COMPARE(toasts().size(), 1);
        int second = 0;
        QVERIFY(QMetaObject::invokeMethod(navigator, "showToast", Q_RETURN_ARG(int, second), Q_ARG(QString, "Second"),
                                          Q_ARG(QString, "sub")));
        // Replaced at once, without the first one's closing animation.
        QTRY_COMPARE(toasts().size(), 1);
        QCOMPARE(item("toastTitle")->property("text").toString(), QStringLiteral("Second"));
        // The first one's late dismissal leaves the second.
        QVERIFY(QMetaObject::invokeMethod(navigator, "dismissToast", Q_ARG(int, first)));
        // dismissToast() must compare the number with the current toast: the first one's number no
        // longer matches, so nothing changes.
        QCOMPARE(navigator->property("toastTitle").toString(), QStringLiteral("Second"));

        QQuickItem *card = toasts().first();
        // Waits until the card has fully appeared, so that its position is not measured while it
        // is still moving in.
        QTRY_COMPARE(card->opacity(), 1.0);
        // The card's layout: radius 40, at most 420 wide, 10 from the top.
        QCOMPARE(item("toastFill")->property("radius").toDouble(), 40.0);
        QVERIFY(card->width() <= 420);
        QCOMPARE(card->mapToScene(QPointF(0, 0)).y(), 10.0);
        QCOMPARE(item("toastMark")->width(), 34.0);

        // Created after both toasts were shown, so it counts only the changes made by closing.
        QSignalSpy changes(navigator, SIGNAL(toastChanged()));
        QObject *view = card->parentItem();
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre(card));
        QVERIFY(view->property("closing").toBool());
        // The second tap falls into the closing animation, while the card still exists. It must
        // not dismiss again, which the change count of 1 below confirms.
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre(card));
        // Closed long before its 3.2 s, once.
        QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), 2000);
        QCOMPARE(navigator->property("toastTitle").toString(), QString());
        QCOMPARE(changes.count(), 1);
    }

    void toastClosesItselfAfterItsTime()
    {
        QVERIFY(load("ToastHost { anchors.fill: parent }"));
        QObject *navigator = singleton("navigator");
        QVERIFY(QMetaObject::invokeMethod(navigator, "showToast", Q_ARG(QString, "Done"), Q_ARG(QString, "")));
        QTRY_VERIFY(item("toastCard"));
        QCOMPARE(item("toastCard")->parentItem()->property("displayMs").toInt(), 3200);
        // 6000 leaves 2800 ms beyond the display time for the closing animation. The card is
        // looked up anew on each poll, so no pointer to a deleted item is used.
        QTRY_VERIFY_WITH_TIMEOUT(!item("toastCard"), 6000);
        QCOMPARE(navigator->property("toastTitle").toString(), QString());
    }

    void sheetClosesOnBarrierTapAndDownwardDrag()
    {
        QVERIFY(load("SheetHost { objectName: \"host\"; anchors.fill: parent }"));
        QObject *navigator = singleton("navigator");
        QQuickItem *host = item("host");
        // True only when the navigator accepted the sheet and the opening animation has reached
        // its end, so positions read afterwards are final.
        auto open = [&] {
            bool opened = false;
            QMetaObject::invokeMethod(navigator, "openSheet", Q_RETURN_ARG(bool, opened),
                                      Q_ARG(QString, "ComponentGallerySheet"), Q_ARG(QVariantMap, {}),
                                      Q_ARG(QJSValue, QJSValue()));
            return opened && QTest::qWaitFor([&] { return host->property("shown").toDouble() == 1.0; });
        };
        QVERIFY(open());
        // Fetched once and used again after closing and reopening, so the host must keep the same
        // panel item between sheets.
        QQuickItem *panel = item("sheetPanel");
        QCOMPARE(item("sheetBarrier")->opacity(), 0.35);
        QCOMPARE(panel->width(), 420.0);
        // The panel reaches the bottom edge; 420 and 760 are load()'s default window size.
        QCOMPARE(panel->y() + panel->height(), 760.0);
        QCOMPARE(item("sheetHandle")->width(), 36.0);
        QCOMPARE(item("sheetHandle")->height(), 4.0);

        // A tap on the sheet stays on it; a tap on the barrier closes it.
        QTest::mouseClick(_window, Qt::LeftButton, {}, panel->mapToScene(QPointF(200, 8)).toPoint());
        QCOMPARE(navigator->property("sheet").toString(), QStringLiteral("ComponentGallerySheet"));
        // A point near the top of the window, which must lie above the panel for the tap to reach
        // the barrier.
        QTest::mouseClick(_window, Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(navigator->property("sheet").toString(), QString());
        // The navigator forgets the sheet at once, but the host is still sliding it out. Without
        // this wait the next open() could find shown still at 1 and return too early.
        QTRY_COMPARE(host->property("shown").toDouble(), 0.0);

        // A short drag springs back; a drag past half its height closes it.
        auto drag = [&](double fraction) {
            // Starts 8 below the panel's top edge and is worked out for each drag, so the panel
            // must be at rest when a drag begins.
            const QPoint start = panel->mapToScene(QPointF(200, 8)).toPoint();
            // For a panel 400 high, 0.25 moves it 100, short of the half at 200, and 0.7 moves it
            // 280, past it.
            const int distance = int(panel->height() * fraction);
            QTest::mousePress(_window, Qt::LeftButton, {}, start);
            // Moves in ten small steps with a pause before each, as a drag handler follows a
            // series of moves and not one jump.
            for (int step = 1; step <= 10; ++step)
                QTest::mouseMove(_window, start + QPoint(0, distance * step / 10), 10);
            QTest::mouseRelease(_window, Qt::LeftButton, {}, start + QPoint(0, distance), 10);
        };
        QVERIFY(open());
        drag(0.25);
        QCOMPARE(navigator->property("sheet").toString(), QStringLiteral("ComponentGallerySheet"));
        // The sheet must have sprung back fully before the second drag, whose start point is taken
        // from the panel's position.
        QTRY_COMPARE(panel->property("dragOffset").toDouble(), 0.0);
        drag(0.7);
        QTRY_COMPARE(navigator->property("sheet").toString(), QString());
    }
};

// The class is declared in a .cpp, so its moc file has to be included below it; without that the
// meta-object would be missing at link time.
QTEST_MAIN(TestKitComponents)
#include "tst_kit_components.moc"
