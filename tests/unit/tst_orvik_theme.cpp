// Which theme is active (theme mode and the operating system's brightness) and how the palette
// moves to the new theme over 200 ms.

#include "store/app_settings.h"
#include "test_store.h"
#include "ui/view/orvik_colors.h"
#include "ui/view/orvik_theme.h"

#include <QSignalSpy>
#include <QTest>

// Feeds a theme mode and the system's brightness to OrvikTheme and watches OrvikColors follow it.
// The theme decides between dark and light at once, while the colours start a 200 ms transition
// from whatever they show at that moment. Where exact colours matter, the tests pause the
// animation and set its time by hand, so the speed of the machine plays no part. The last test
// uses the shared instances instead, and changes the mode through the settings alone.
class TestOrvikTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolvesTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("systemDark");
        QTest::addColumn<bool>("dark");
        // Modes are plain numbers here: 0 follows the system, 1 is light and 2 is dark. Each is
        // paired with both brightnesses, so a fixed mode that listened to the system would fail.
        QTest::newRow("system, os light") << 0 << false << false;
        QTest::newRow("system, os dark") << 0 << true << true;
        QTest::newRow("light, os dark") << 1 << true << false;
        QTest::newRow("light, os light") << 1 << false << false;
        QTest::newRow("dark, os light") << 2 << false << true;
        QTest::newRow("dark, os dark") << 2 << true << true;
    }

    void resolvesTheMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, systemDark);
        QFETCH(bool, dark);
        OrvikTheme theme;
        theme.setSystemDark(systemDark);
        theme.setThemeMode(mode);
        QCOMPARE(theme.isDark(), dark);
        QCOMPARE(theme.data(), dark ? OrvikTheme::dark() : OrvikTheme::light());
    }

    void darkBeforeTheSettingsLoad()
    {
        OrvikTheme theme;
        // Neither a mode nor a brightness has been given yet, and the colours built on this theme
        // take its palette without a transition.
        QVERIFY(theme.isDark());
        OrvikColors colors(&theme);
        QCOMPARE(colors.current(), OrvikPalette::of(true));
    }

    void systemModeFollowsTheOperatingSystem()
    {
        OrvikTheme theme;
        theme.setThemeMode(OrvikTheme::System);
        // Connected after the mode is set, so only the brightness calls count. Choosing system
        // mode has already ended the dark start, so true is one change and false the second.
        QSignalSpy spy(&theme, &OrvikTheme::isDarkChanged);
        theme.setSystemDark(true);
        QVERIFY(theme.isDark());
        theme.setSystemDark(false);
        QVERIFY(!theme.isDark());
        QCOMPARE(spy.size(), 2);
        // A fixed mode ignores the operating system; nothing changes on screen.
        theme.setThemeMode(OrvikTheme::Light);
        spy.clear();
        theme.setSystemDark(true);
        QVERIFY(!theme.isDark());
        QCOMPARE(spy.size(), 0);
        // Back to system: the brightness set meanwhile counts.
        theme.setThemeMode(OrvikTheme::System);
        QVERIFY(theme.isDark());
        QCOMPARE(spy.size(), 1);
    }

    void unknownModeIsSystem()
    {
        OrvikTheme theme;
        // A light system makes the fallback visible, since a theme that ignored the call would
        // still be dark from the start.
        theme.setSystemDark(false);
        theme.setThemeMode(7);
        QCOMPARE(theme.themeMode(), int(OrvikTheme::System));
        QVERIFY(!theme.isDark());
    }

    void coloursMoveToTheNewThemeOver200ms()
    {
        OrvikTheme theme;
        OrvikColors colors(&theme);
        QVERIFY(colors.isDark());
        theme.setThemeMode(OrvikTheme::Light);
        // The brightness switches at once; the colours start from the old theme.
        QVERIFY(!colors.isDark());
        QCOMPARE(colors.transition().duration(), 200);
        QCOMPARE(colors.transition().state(), QAbstractAnimation::Running);
        // Pausing stops the clock from moving the colours between the checks; setCurrentTime still
        // works on a paused animation.
        colors.transition().pause();
        QCOMPARE(colors.text(), OrvikPalette::of(true).text);

        // 100 of 200 ms must give exactly the blend at 0.5, and both comparisons below rule out a
        // jump to either end.
        colors.transition().setCurrentTime(100);
        QCOMPARE(colors.current(), OrvikPalette::lerp(OrvikPalette::of(true), OrvikPalette::of(false), 0.5));
        QVERIFY(colors.text() != OrvikPalette::of(true).text);
        QVERIFY(colors.text() != OrvikPalette::of(false).text);

        colors.transition().setCurrentTime(200);
        QCOMPARE(colors.current(), OrvikPalette::of(false));
    }

    void aChangeDuringAChangeStartsFromTheScreen()
    {
        OrvikTheme theme;
        OrvikColors colors(&theme);
        theme.setThemeMode(OrvikTheme::Light);
        colors.transition().pause();
        colors.transition().setCurrentTime(50);
        // A copy taken before the mode changes again, because it is the starting point of the next
        // transition.
        const OrvikPalette onScreen = colors.current();

        theme.setThemeMode(OrvikTheme::Dark);
        // The new change sets the animation running again, so the earlier pause no longer holds.
        colors.transition().pause();
        QCOMPARE(colors.current(), onScreen);
        colors.transition().setCurrentTime(100);
        // The blend starts from the saved colours, a quarter of the time into the first change.
        // Starting from the full light palette would make the screen jump.
        QCOMPARE(colors.current(), OrvikPalette::lerp(onScreen, OrvikPalette::of(true), 0.5));
        colors.transition().setCurrentTime(200);
        QCOMPARE(colors.current(), OrvikPalette::of(true));
    }

    void theTransitionRunsToTheEnd()
    {
        OrvikTheme theme;
        OrvikColors colors(&theme);
        QSignalSpy changed(&colors, &OrvikColors::changed);
        theme.setThemeMode(OrvikTheme::Light);
        // The animation advances only while the event loop runs, and this macro keeps it running
        // until the state matches or its time limit passes.
        QTRY_COMPARE(colors.transition().state(), QAbstractAnimation::Stopped);
        QCOMPARE(colors.current(), OrvikPalette::of(false));
        // Several frames, not one jump.
        QVERIFY(changed.size() > 2);
    }

    void theSharedThemeFollowsTheStoredMode()
    {
        TestStore store;
        // The folder goes into the environment before the settings instance is first asked for, so
        // that it is already set when they are created.
        qputenv("ORVIKVPN_PREFS_DIR", store.folder().toUtf8());
        AppSettings &settings = AppSettings::instance();
        OrvikTheme &theme = OrvikTheme::instance();
        // With a light system, the later return from dark to system mode has to change the result.
        theme.setSystemDark(false);
        runTask(settings.setThemeMode(AppSettings::ThemeMode::Light));
        QVERIFY(!theme.isDark());
        runTask(settings.setThemeMode(AppSettings::ThemeMode::Dark));
        QVERIFY(theme.isDark());
        runTask(settings.setThemeMode(AppSettings::ThemeMode::System));
        QVERIFY(!theme.isDark());
        theme.setSystemDark(true);
        // The shared colours report the new brightness at once, so there is no transition to wait
        // for.
        QVERIFY(OrvikColors::instance().isDark());
    }
};

// The animation and the settings tasks need an event loop but no display.
QTEST_GUILESS_MAIN(TestOrvikTheme)
#include "tst_orvik_theme.moc"
