/*
 * Checks the arithmetic that paces looping decorations and the test for drawing done by the
 * processor. One function turns elapsed seconds and a loop length into a position from 0 to 1,
 * either restarting or running back and forth; the other judges a graphics renderer by its name.
 * Each test function runs once for every row of the table its _data partner builds, and the rows
 * share no state.
 */
#include "ui/rules/decoration_pace.h"

#include <QTest>

#include <cmath>

class TestDecorationPace : public QObject
{
    Q_OBJECT

private slots:
    void loopPosition_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<double>("position");
        QTest::newRow("start") << 0.0 << 1100 << false << 0.0;
        QTest::newRow("halfway") << 0.55 << 1100 << false << 0.5;
        QTest::newRow("restarts after a loop") << 1.1 << 1100 << false << 0.0;
        // 60 / 2.6 is 23.0769, so 23 loops are complete and the fraction is the position.
        QTest::newRow("a minute on: where it would have been") << 60.0 << 2600 << false << 0.076923;
        QTest::newRow("alternating, up") << 1.3 << 2600 << true << 0.5;
        QTest::newRow("alternating, at the top") << 2.6 << 2600 << true << 1.0;
        // 3.9 / 2.6 is 1.5 loops. The second loop runs backwards, so half of it leads from 1 down
        // to 0.5.
        QTest::newRow("alternating, down") << 3.9 << 2600 << true << 0.5;
        QTest::newRow("alternating, back at 0") << 5.2 << 2600 << true << 0.0;
        QTest::newRow("no time yet") << -1.0 << 2600 << false << 0.0;
        // A zero length would otherwise be a division by zero.
        QTest::newRow("no duration") << 3.0 << 0 << false << 0.0;
    }

    void loopPosition()
    {
        QFETCH(double, seconds);
        QFETCH(int, durationMs);
        QFETCH(bool, alternate);
        QFETCH(double, position);
        const double got = DecorationPace::loopPosition(seconds, durationMs, alternate);
        // Rounding can put a loop's end just below 1 instead of at 0, as with 1.1 s of 1100 ms.
        // Both are the same point of a restarting loop, so a difference close to 1 passes too.
        QVERIFY2(std::abs(got - position) < 1e-5 || std::abs(got - position) > 1 - 1e-5,
                 qPrintable(QString::number(got)));
        QVERIFY(got >= 0 && got <= 1);
    }

    void processorRasteriser_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("processor");
        QTest::newRow("Mesa llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("older llvmpipe") << QByteArray("Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("classic swrast") << QByteArray("Software Rasterizer") << true;
        QTest::newRow("SWR") << QByteArray("SWR (LLVM 6.0, 256 bits)") << true;
        QTest::newRow("Windows' own") << QByteArray("GDI Generic") << true;
        QTest::newRow("Intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        // This hardware driver names LLVM as the llvmpipe rows do, so "LLVM" alone must not count
        // as a sign of processor drawing.
        QTest::newRow("AMD") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)") << false;
        QTest::newRow("virtual machine's virgl") << QByteArray("virgl (Intel(R) UHD Graphics)") << false;
        QTest::newRow("unknown") << QByteArray() << false;
    }

    void processorRasteriser()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(bool, processor);
        QCOMPARE(DecorationPace::processorRasteriser(renderer), processor);
    }
};

QTEST_GUILESS_MAIN(TestDecorationPace)
#include "tst_decoration_pace.moc"
