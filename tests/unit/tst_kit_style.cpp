// The kit's numbers: the soft shadows of both themes at any strength, the outline and avatar
// colours, the press feedback, the shadow pictures' reach and what the pictures hold.

#include "core/kit_style.h"
#include "core/shadow_image.h"

#include <QTest>

class TestKitStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void softShadow_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("strength");
        QTest::addColumn<QColor>("color1");
        QTest::addColumn<double>("alpha1");
        QTest::addColumn<QList<double>>("geometry1"); // dx, dy, blur, spread
        QTest::addColumn<QColor>("color2");
        QTest::addColumn<double>("alpha2");
        QTest::addColumn<QList<double>>("geometry2");
        QTest::newRow("dark") << true << 1.0 << QColor(Qt::black) << 0.55 << QList<double>{0, 10, 28, 1}
                              << QColor(Qt::white) << 0.025 << QList<double>{0, 0, 18, -2};
        QTest::newRow("dark, half") << true << 0.5 << QColor(Qt::black) << 0.275 << QList<double>{0, 10, 28, 1}
                                    << QColor(Qt::white) << 0.0125 << QList<double>{0, 0, 18, -2};
        QTest::newRow("light") << false << 1.0 << QColor(0x2F6FBF) << 0.10 << QList<double>{0, 10, 30, 0}
                               << QColor(0x2F6FBF) << 0.05 << QList<double>{0, 2, 6, 0};
        QTest::newRow("light, double") << false << 2.0 << QColor(0x2F6FBF) << 0.20 << QList<double>{0, 10, 30, 0}
                                       << QColor(0x2F6FBF) << 0.10 << QList<double>{0, 2, 6, 0};
    }
    void softShadow()
    {
        QFETCH(bool, dark);
        QFETCH(double, strength);
        QFETCH(QColor, color1);
        QFETCH(double, alpha1);
        QFETCH(QList<double>, geometry1);
        QFETCH(QColor, color2);
        QFETCH(double, alpha2);
        QFETCH(QList<double>, geometry2);
        const auto shadows = KitStyle::softShadow(dark, strength);
        const QColor colors[] = {color1, color2};
        const double alphas[] = {alpha1, alpha2};
        const QList<double> geometries[] = {geometry1, geometry2};
        for (int i = 0; i < 2; ++i) {
            const KitStyle::Shadow &s = shadows[std::size_t(i)];
            QCOMPARE(s.color.rgb(), colors[i].rgb());
            QVERIFY2(std::abs(s.color.alphaF() - alphas[i]) < 0.003, qPrintable(QString::number(s.color.alphaF())));
            QCOMPARE((QList<double>{s.dx, s.dy, s.blur, s.spread}), geometries[i]);
        }
    }

    void fixedColours()
    {
        QCOMPARE(KitStyle::headerOutline(true).rgb(), QColor(Qt::white).rgb());
        QVERIFY(std::abs(KitStyle::headerOutline(true).alphaF() - 0.22) < 0.003);
        QCOMPARE(KitStyle::headerOutline(false).rgb(), QColor(0x0A1628).rgb());
        QVERIFY(std::abs(KitStyle::headerOutline(false).alphaF() - 0.16) < 0.003);
        QCOMPARE(KitStyle::avatarDisc(true), QColor(0x1B1B1F));
        QCOMPARE(KitStyle::avatarDisc(false), QColor(0xF1F6FD));
        const KitStyle::Shadow toast = KitStyle::toastShadow();
        QCOMPARE(toast.color.rgb(), QColor(Qt::black).rgb());
        QVERIFY(std::abs(toast.color.alphaF() - 0.3) < 0.003);
        QCOMPARE((QList<double>{toast.dx, toast.dy, toast.blur, toast.spread}), (QList<double>{0, 8, 24, 0}));
        QCOMPARE(KitStyle::starPainter(true).color, QColor(Qt::white));
        QCOMPARE(KitStyle::starPainter(false).color, QColor(0x2F8CFF));
        QCOMPARE(KitStyle::starPainter(false).starOpacity, 0.26);
        QCOMPARE(KitStyle::starPainter(false).lineOpacity, 0.075);
        QCOMPARE(KitStyle::wordmarkColors(false).highlight, QColor(0x8CC6FF));
        QCOMPARE(KitStyle::wordmarkColors(true).reflectionOpacity, 0.22);
    }

    void press_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("dim");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        QTest::newRow("enabled, up") << true << false << true << 1.0 << 1.0;
        QTest::newRow("enabled, pressed") << true << true << true << 0.9 << 1.0;
        QTest::newRow("disabled, pressed, dim") << false << true << true << 1.0 << 0.55;
        QTest::newRow("disabled, no dim") << false << false << false << 1.0 << 1.0;
    }
    void press()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, pressed);
        QFETCH(bool, dim);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        QCOMPARE(KitStyle::pressScale(enabled, pressed, 0.9), scale);
        QCOMPARE(KitStyle::pressOpacity(enabled, dim), opacity);
    }

    void reveal_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("itemTop");
        QTest::addColumn<double>("itemHeight");
        QTest::addColumn<double>("expected");
        // A view 400 high over content 1000 high.
        QTest::newRow("already shown") << 100.0 << 200.0 << 50.0 << 100.0;
        QTest::newRow("just inside the margin") << 100.0 << 112.0 << 50.0 << 100.0;
        QTest::newRow("above, up to its top with room") << 300.0 << 200.0 << 50.0 << 188.0;
        QTest::newRow("below, down to its bottom with room") << 0.0 << 500.0 << 50.0 << 162.0;
        QTest::newRow("at the very top stops at zero") << 300.0 << 4.0 << 50.0 << 0.0;
        QTest::newRow("at the very end stops at the end") << 0.0 << 960.0 << 40.0 << 600.0;
        QTest::newRow("taller than the view shows its top") << 0.0 << 300.0 << 420.0 << 288.0;
    }
    void reveal()
    {
        QFETCH(double, offset);
        QFETCH(double, itemTop);
        QFETCH(double, itemHeight);
        QFETCH(double, expected);
        QCOMPARE(KitStyle::revealOffset(offset, 400, itemTop, itemHeight, 1000), expected);
        // Content shorter than the view never scrolls.
        QCOMPARE(KitStyle::revealOffset(offset, 400, itemTop, itemHeight, 300), 0.0);
    }

    void blurAndReach()
    {
        QCOMPARE(KitStyle::blurSigma(0), 0.0);
        QCOMPARE(KitStyle::blurSigma(10), 10 * 0.57735 + 0.5);
        // Dark: 3 × sigma(28) + spread 1 + offset 10.
        QCOMPARE(KitStyle::shadowMargin({KitStyle::softShadow(true)[0], KitStyle::softShadow(true)[1]}),
                 int(std::ceil(3 * KitStyle::blurSigma(28) + 1 + 10)));
        QCOMPARE(KitStyle::shadowMargin({}), 0);
    }

    // The picture: the box's own area is the shadow's full colour far from the edges, nothing is
    // left at the picture's border, and the offset puts more shadow below than above.
    void shadowPicture()
    {
        const KitStyle::Shadow s{QColor(0, 0, 0, 255), 0, 10, 20, 0};
        const QImage image = ShadowImage::render(QSize(200, 120), 20, {s});
        const int m = KitStyle::shadowMargin({s});
        QCOMPARE(image.size(), QSize(200 + 2 * m, 120 + 2 * m));
        QCOMPARE(qAlpha(image.pixel(m + 100, m + 60)), 255);
        for (int x = 0; x < image.width(); x += 7) {
            QVERIFY(qAlpha(image.pixel(x, 0)) <= 2);
            QVERIFY(qAlpha(image.pixel(x, image.height() - 1)) <= 2);
        }
        const int above = qAlpha(image.pixel(m + 100, m - 8));
        const int below = qAlpha(image.pixel(m + 100, m + 120 + 8));
        QVERIFY2(below > above + 40, qPrintable(QStringLiteral("%1 %2").arg(above).arg(below)));
        // A translucent colour scales the whole picture.
        const QImage faint = ShadowImage::render(QSize(200, 120), 20, {{QColor(0, 0, 0, 51), 0, 10, 20, 0}});
        QVERIFY(std::abs(qAlpha(faint.pixel(m + 100, m + 60)) - 51) <= 1);
        QVERIFY(ShadowImage::render(QSize(0, 10), 4, {s}).isNull());
    }
};

QTEST_GUILESS_MAIN(TestKitStyle)
#include "tst_kit_style.moc"
