// The palette and the two themes: every role's dark and light value, and the interpolation that a
// theme change draws.

#include "ui/view/orvik_palette.h"
#include "ui/view/orvik_theme.h"

#include <QTest>

namespace {

// Compares the palette and the themes with values written out here, then checks the blend between
// the two palettes. Single colours and gradients are both turned into colour lists, so one table
// of roles serves for all. The themes are checked twice, against one rebuilt from its four inputs
// and against the palette, so that the two sources cannot drift apart unnoticed. The blends run
// from dark at 0 to light at 1. All of it is plain computation through static calls and needs no
// application object.
QColor whiteAt(double alpha)
{
    QColor c(Qt::white);
    // QColor keeps 16 bits per channel, and equality compares all of them. An alpha of 0.07 is
    // stored as 4587, while the 8-bit value 18 would be stored as 4626, so these colours cannot be
    // written as hex values in the table.
    c.setAlphaF(float(alpha));
    return c;
}

QList<QColor> colors(std::initializer_list<QRgb> values)
{
    QList<QColor> list;
    // The values are 0xAARRGGBB. fromRgba keeps the alpha byte, whereas the QColor constructor for
    // a QRgb ignores it and makes the colour opaque.
    for (QRgb v : values)
        list.append(QColor::fromRgba(v));
    return list;
}

// One role of the palette as a list, so that single colours and gradients share one table.
QList<QColor> role(const OrvikPalette &p, const QString &name)
{
    // A single colour becomes a list of one, so a role that turned into a gradient would fail on
    // its length.
    if (name == "text")
        return {p.text};
    if (name == "subText")
        return {p.subText};
    if (name == "accent")
        return {p.accent};
    if (name == "onAccent")
        return {p.onAccent};
    // Gradients are returned whole, so the number and order of their colours are compared as well.
    if (name == "accentGradient")
        return p.accentGradient;
    if (name == "surface")
        return {p.surface};
    if (name == "sheet")
        return {p.sheet};
    if (name == "border")
        return {p.border};
    if (name == "divider")
        return {p.divider};
    if (name == "money")
        return {p.money};
    if (name == "featured")
        return p.featured;
    if (name == "background")
        return p.background;
    // This ends the whole run, so a row with a misspelt role cannot pass by comparing empty lists.
    // It does not return, which is why no value follows.
    qFatal("unknown role");
}

} // namespace

class TestOrvikPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<QColor>>("dark");
        QTest::addColumn<QList<QColor>>("light");
        QTest::newRow("text") << "text" << colors({0xFFF5F5F7}) << colors({0xFF0A1628});
        QTest::newRow("subText") << "subText" << colors({0xFF8E8E96}) << colors({0xFF6A7A90});
        QTest::newRow("accent") << "accent" << colors({0xFFF2F2F5}) << colors({0xFF2F8CFF});
        QTest::newRow("onAccent") << "onAccent" << colors({0xFF000000}) << colors({0xFFFFFFFF});
        QTest::newRow("accentGradient") << "accentGradient" << colors({0xFFFFFFFF, 0xFFDADBE0})
                                        << colors({0xFF4AA3FF, 0xFF2F8CFF});
        QTest::newRow("surface") << "surface" << colors({0xFF131316}) << colors({0xFFFFFFFF});
        QTest::newRow("sheet") << "sheet" << colors({0xFF101013}) << colors({0xFFFFFFFF});
        QTest::newRow("border") << "border" << QList<QColor>{whiteAt(0.07)} << colors({0xFFE3EBF5});
        QTest::newRow("divider") << "divider" << QList<QColor>{whiteAt(0.06)} << colors({0xFFEDF2F8});
        QTest::newRow("money") << "money" << colors({0xFF3DDC97}) << colors({0xFF13A05F});
        QTest::newRow("featured") << "featured" << colors({0xFF233154, 0xFF161E35}) << colors({0xFF4AA3FF, 0xFF2F7CFF});
        QTest::newRow("background") << "background" << colors({0xFF000000, 0xFF060607})
                                    << colors({0xFFFFFFFF, 0xFFF3F8FF});
    }

    void roles()
    {
        QFETCH(QString, name);
        QFETCH(QList<QColor>, dark);
        QFETCH(QList<QColor>, light);
        QCOMPARE(role(OrvikPalette::of(true), name), dark);
        QCOMPARE(role(OrvikPalette::of(false), name), light);
    }

    void isDarkChoosesTheColumn()
    {
        QVERIFY(OrvikPalette::of(true).isDark);
        QVERIFY(!OrvikPalette::of(false).isDark);
        // White at 0.07 and 0.06 of 255.
        QCOMPARE(OrvikPalette::of(true).border.alpha(), 18);
        QCOMPARE(OrvikPalette::of(true).divider.alpha(), 15);
    }

    void themesFromTheirFourInputs_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << false << QColor::fromRgba(0xFFFFFFFF) << QColor::fromRgba(0xFF2F8CFF)
                               << QColor::fromRgba(0xFF0A1628);
        QTest::newRow("dark") << true << QColor::fromRgba(0xFF000000) << QColor::fromRgba(0xFFF2F2F5)
                              << QColor::fromRgba(0xFFF5F5F7);
    }

    void themesFromTheirFourInputs()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, base);
        QFETCH(QColor, accent);
        QFETCH(QColor, text);
        const OrvikThemeData theme = dark ? OrvikTheme::dark() : OrvikTheme::light();
        // The whole theme is compared, so any field that differs from what the four inputs produce
        // fails here, including fields not listed below.
        QCOMPARE(theme, OrvikTheme::_base(dark, base, accent, text));
        QCOMPARE(theme.dark, dark);
        QCOMPARE(theme.base, base);
        QCOMPARE(theme.accent, accent);
        QCOMPARE(theme.text, text);
        // The toolkit's controls are seeded with the accent; the theme's accent and text are the
        // palette's own.
        QCOMPARE(theme.seed, accent);
        QCOMPARE(theme.accent, OrvikPalette::of(dark).accent);
        QCOMPARE(theme.text, OrvikPalette::of(dark).text);
        // Only the alpha is checked, because the colour of a fully transparent background is never
        // seen.
        QCOMPARE(theme.scaffoldBackground.alpha(), 0);
        QCOMPARE(theme.titleSize, 17);
        QCOMPARE(theme.titleWeight, 700);
        QCOMPARE(theme.titleLetterSpacing, 0.2);
        QCOMPARE(theme.messageBarRadius, 14);
    }

    void interpolation_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<bool>("isDark");
        // Dark to light: 0xF5F5F7 to 0x0A1628, channel by channel.
        QTest::newRow("start") << 0.0 << QColor::fromRgba(0xFFF5F5F7) << true;
        // Halves round up: red (245 + 10) / 2 = 127.5 gives 128, or 0x80. The flag already belongs
        // to the light theme.
        QTest::newRow("half") << 0.5 << QColor(0x80, 0x86, 0x90) << false;
        // Red is 245 - 235 * 0.25 = 186.25, or 0xBA. isDark is false here too, so it does not wait
        // for the middle of the blend.
        QTest::newRow("quarter") << 0.25 << QColor(0xBA, 0xBD, 0xC3) << false;
        QTest::newRow("end") << 1.0 << QColor::fromRgba(0xFF0A1628) << false;
        // The factor is held at 1. Without that, red would be 245 - 235 * 1.5 = -107.5, outside
        // the channel's range.
        QTest::newRow("past the end") << 1.5 << QColor::fromRgba(0xFF0A1628) << false;
    }

    void interpolation()
    {
        QFETCH(double, t);
        QFETCH(QColor, text);
        QFETCH(bool, isDark);
        const OrvikPalette p = OrvikPalette::lerp(OrvikPalette::of(true), OrvikPalette::of(false), t);
        QCOMPARE(p.text, text);
        QCOMPARE(p.isDark, isDark);
        // Gradients are blended colour by colour, so the result keeps both entries.
        QCOMPARE(p.background.size(), 2);
    }

    void interpolationMovesTransparency()
    {
        // The dark border is white at 0.07; halfway to the opaque light border it is half opaque.
        const OrvikPalette p = OrvikPalette::lerp(OrvikPalette::of(true), OrvikPalette::of(false), 0.5);
        const int darkAlpha = OrvikPalette::of(true).border.alpha();
        // Adding 0.5 before the cut to int rounds to the nearest value: 18 + 237 * 0.5 + 0.5 =
        // 137.
        QCOMPARE(p.border.alpha(), int(darkAlpha + (255 - darkAlpha) * 0.5 + 0.5));
    }
};

QTEST_APPLESS_MAIN(TestOrvikPalette)
#include "tst_orvik_palette.moc"
