// Where the window opens: its first size and place on screens of every size, the window
// manager's minimum, and a saved place brought back on the screens there are now.

#include "ui/view/window_placement.h"

#include <QTest>

using Place = WindowPlacement::Place;
using Screen = WindowPlacement::Screen;

// Lets margins and screens be used as test data columns.
Q_DECLARE_METATYPE(QMargins)
Q_DECLARE_METATYPE(Screen)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected rectangle excludes the frame, but the centring includes it. In the first row
    // the framed height is 720 + 30 = 750, the space left over is 290, half of it is 145, and the
    // 30 of the title bar brings y to 175.
    void firstPlace_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        // Margins are given as left, top, right, bottom: a title bar and no side borders.
        const QMargins bar(0, 30, 0, 0);
        const QMargins thick(8, 31, 8, 8);
        QTest::newRow("large screen: the preferred size, centred")
            << QRect(0, 0, 1920, 1040) << bar << QRect(320, 175, 1280, 720);
        // The offset of the available area is added: 64 + (1856 - 1280) / 2 = 352.
        QTest::newRow("screen with a panel on the left")
            << QRect(64, 0, 1856, 1080) << bar << QRect(352, 195, 1280, 720);
        // 1280 + 16 and 720 + 39 use up the area, so the place starts right at the frame's left
        // and top margins.
        QTest::newRow("exactly the preferred size with its frame")
            << QRect(0, 0, 1296, 759) << thick << QRect(8, 31, 1280, 720);
        // 1280 × 720 with a panel: the title bar and the buttons at the bottom stay on screen.
        QTest::newRow("1280 × 720 with a 28 px panel") << QRect(0, 28, 1280, 692) << bar << QRect(0, 58, 1280, 662);
        // The height is what remains under the title bar, 480 - 30 = 450, well below the usual
        // minimum of 640.
        QTest::newRow("1280 × 720 at scale 1.5 is 853 × 480") << QRect(0, 0, 853, 480) << bar << QRect(0, 30, 853, 450);
        // The axes shrink separately: the width drops to 420 while the height stays 720.
        QTest::newRow("420 wide phone-like screen") << QRect(0, 0, 420, 900) << bar << QRect(0, 105, 420, 720);
        QTest::newRow("second screen to the left, negative coordinates")
            << QRect(-1920, 0, 1920, 1080) << bar << QRect(-1600, 195, 1280, 720);
        QTest::newRow("no frame known") << QRect(0, 0, 1280, 720) << QMargins() << QRect(0, 0, 1280, 720);
    }
    void firstPlace()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        const QRect place = WindowPlacement::firstPlace(available, frame);
        QCOMPARE(place, expected);
        // Frame and all on the screen, never below the minimum that screen allows.
        QVERIFY(available.contains(place.marginsAdded(frame)));
        // The minimum itself gives way on small screens, so it has to be asked for with the same
        // area and frame.
        const QSize least = WindowPlacement::minimumFor(available, frame);
        QVERIFY(place.width() >= least.width() && place.height() >= least.height());
    }

    // The minimum is 380 × 640 or, where less fits, the area without the 30 px title bar used in
    // minimum(). A height of 670 is just enough; 600 leaves 570.
    void minimum_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("ordinary screen: the screens' minimum") << QRect(0, 0, 1366, 738) << QSize(380, 640);
        QTest::newRow("exactly enough") << QRect(0, 0, 380, 670) << QSize(380, 640);
        QTest::newRow("too short: what fits, the screens scroll") << QRect(0, 0, 1024, 600) << QSize(380, 570);
        QTest::newRow("too narrow") << QRect(0, 0, 320, 900) << QSize(320, 640);
    }
    void minimum()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, expected);
        QCOMPARE(WindowPlacement::minimumFor(available, QMargins(0, 30, 0, 0)), expected);
    }

    // The saved rectangle excludes the frame, so the title bar is the 30 px strip above it. A
    // place that is not kept yields no value, and the remaining columns are fillers.
    void restored_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QString>("savedScreen");
        QTest::addColumn<QList<Screen>>("screens");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QString>("screen");
        const Screen left{QStringLiteral("DP-1"), QRect(0, 0, 1920, 1050)};
        const Screen right{QStringLiteral("HDMI-1"), QRect(1920, 0, 2560, 1410)};
        const Screen small{QStringLiteral("eDP-1"), QRect(0, 0, 1280, 690)};
        QTest::newRow("same place on the same screen")
            << QRect(100, 80, 900, 700) << left.name << QList<Screen>{left, right} << true << QRect(100, 80, 900, 700)
            << left.name;
        QTest::newRow("on the second screen") << QRect(2200, 100, 1200, 800) << right.name << QList<Screen>{left, right}
                                              << true << QRect(2200, 100, 1200, 800) << right.name;
        QTest::newRow("second screen gone: ignored")
            << QRect(2200, 100, 1200, 800) << right.name << QList<Screen>{left} << false << QRect() << QString();
        QTest::newRow("title bar above every screen: ignored")
            << QRect(100, -500, 900, 480) << left.name << QList<Screen>{left} << false << QRect() << QString();
        // 40 of the 900 px reach the screen (1920 - 1880), too little to take hold of, so the
        // place is dropped instead of moved.
        QTest::newRow("only a sliver on screen: ignored")
            << QRect(1880, 100, 900, 700) << left.name << QList<Screen>{left} << false << QRect() << QString();
        // Here 420 px are visible, enough to keep the place; x moves to 1920 - 900 = 1020 and the
        // size stays.
        QTest::newRow("partly off the edge: moved back in")
            << QRect(1500, 100, 900, 700) << left.name << QList<Screen>{left} << true << QRect(1020, 100, 900, 700)
            << left.name;
        // The saved screen name is not in the list, yet the place is kept because it overlaps the
        // screen that is there. The height becomes 690 - 30 = 660, and the result carries the new
        // screen's name.
        QTest::newRow("saved on a larger screen, now a smaller one: shrunk to fit")
            << QRect(100, 60, 1600, 1000) << left.name << QList<Screen>{small} << true << QRect(0, 30, 1280, 660)
            << small.name;
        // The bar runs from 1700 to 2700: 220 px lie on the left screen, 780 on the right. The
        // larger share outweighs the saved name, and x moves to 1920 so that the window no longer
        // spans both.
        QTest::newRow("spanning two screens: the one with more of the title bar")
            << QRect(1700, 100, 1000, 700) << left.name << QList<Screen>{left, right} << true
            << QRect(1920, 100, 1000, 700) << right.name;
        QTest::newRow("no screens") << QRect(100, 80, 900, 700) << left.name << QList<Screen>{} << false << QRect()
                                    << QString();
        QTest::newRow("not a size") << QRect(100, 80, 0, 0) << left.name << QList<Screen>{left} << false << QRect()
                                    << QString();
    }
    void restored()
    {
        QFETCH(QRect, saved);
        QFETCH(QString, savedScreen);
        QFETCH(QList<Screen>, screens);
        QFETCH(bool, kept);
        QFETCH(QRect, expected);
        QFETCH(QString, screen);
        // Saved as maximised in all rows, so the last check shows that the flag survives moving
        // and shrinking.
        const auto place = WindowPlacement::restored(Place{saved, true, savedScreen}, screens, QMargins(0, 30, 0, 0));
        QCOMPARE(place.has_value(), kept);
        if (!kept)
            return;
        QCOMPARE(place->geometry, expected);
        QCOMPARE(place->screen, screen);
        QVERIFY(place->maximised);
    }

    // Writes a place and reads it back, with a negative x as on a screen to the left of the main
    // one.
    void savedText()
    {
        const Place place{QRect(-1800, 40, 1000, 700), true, QStringLiteral("HDMI-1")};
        const auto back = WindowPlacement::fromText(WindowPlacement::toText(place));
        QVERIFY(back);
        QCOMPARE(back->geometry, place.geometry);
        QCOMPARE(back->maximised, true);
        QCOMPARE(back->screen, place.screen);
        // Texts that must yield no place: empty, an array, a missing height, a zero width, a
        // number given as a string, and no JSON at all. The text is passed as the failure message
        // to show which one got through.
        for (const char *bad : {"", "[]", "{\"x\":1,\"y\":2,\"width\":3}", "{\"x\":1,\"y\":2,\"width\":0,\"height\":5}",
                                "{\"x\":\"1\",\"y\":2,\"width\":3,\"height\":4}", "not json"})
            QVERIFY2(!WindowPlacement::fromText(QString::fromLatin1(bad)), bad);
    }
};

// Screens and margins are passed in as plain values, so neither a display nor an application
// object is needed.
QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
