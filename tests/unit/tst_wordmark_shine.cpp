// The light sweeping across the wordmark: where the band is in the cycle and the gradient stops
// that draw it.

#include "core/wordmark_shine.h"

#include <QTest>

#include <cmath>

using Stop = WordmarkShine::Stop;
using Tone = WordmarkShine::Tone;
using Stops = std::vector<Stop>;
// QTest moves column values through Qt's meta-type system, so the vector of stops is declared here
// for addColumn<Stops>() and QFETCH to use.
Q_DECLARE_METATYPE(Stops)

namespace QTest {
// Makes a failed comparison readable as position:tone pairs, the tone being its enum number. A
// toString() result has to be freeable with delete[], which qstrdup() provides.
template <> char *toString(const Stops &stops)
{
    QByteArray text;
    for (const Stop &stop : stops)
        text += QByteArray::number(stop.position) + ":" + QByteArray::number(int(stop.tone)) + " ";
    return qstrdup(text.constData());
}
} // namespace QTest

class TestWordmarkShine : public QObject
{
    Q_OBJECT

    static bool same(const Stops &a, const Stops &b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            // Tones must match exactly but positions only within 1e-9, because a sum such as 0.5 -
            // 0.12 need not equal the literal 0.38 in binary floating point.
            if (a[k].tone != b[k].tone || std::abs(a[k].position - b[k].position) > 1e-9)
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void position_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("position");
        QTest::newRow("start of the cycle") << 0.0 << -0.25;
        // Spells out the mapping p = c / 0.42 × 1.5 - 0.25: c = 0.21 gives 0.5 × 1.5 - 0.25 = 0.5,
        // and c = 1 gives about 3.32.
        QTest::newRow("end of the cycle") << 1.0 << 1.0 / 0.42 * 1.5 - 0.25;
        QTest::newRow("logo centre") << 0.21 << 0.5;
    }
    void position()
    {
        QFETCH(double, progress);
        QFETCH(double, position);
        QVERIFY(std::abs(WordmarkShine::position(progress) - position) < 1e-12);
        // Does not depend on the row: it ties the 3.32 that stops_data() uses as the end of the
        // cycle to the real mapping.
        QVERIFY(std::abs(WordmarkShine::position(1.0) - 3.32) < 0.01);
    }

    void stops_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<Stops>("stops");
        const Stop base0{0, Tone::Base};
        const Stop end1{1, Tone::End};
        QTest::newRow("before the band: base to end") << -0.25 << Stops{base0, end1};
        // The band reaches 0.12 to either side of its centre, so at -0.12 its right edge is
        // exactly on 0 and no highlight is due yet.
        QTest::newRow("band just outside the corner") << -0.12 << Stops{base0, end1};
        QTest::newRow("band entering: highlight at the corner")
            << -0.05 << Stops{{0, Tone::Highlight}, {0.07, Tone::Base}, end1};
        QTest::newRow("band at the start") << 0.0 << Stops{{0, Tone::Highlight}, {0.12, Tone::Base}, end1};
        QTest::newRow("band in the middle")
            << 0.5 << Stops{base0, {0.38, Tone::Base}, {0.5, Tone::Highlight}, {0.62, Tone::Base}, end1};
        // The right edge, 0.9 + 0.12 = 1.02, is past the corner, so the last stop is Base at 1 and
        // End no longer appears.
        QTest::newRow("band touching the far corner")
            << 0.9 << Stops{base0, {0.78, Tone::Base}, {0.9, Tone::Highlight}, {1, Tone::Base}};
        // The peak is held at 1, while the left edge keeps its true place, 1.05 - 0.12 = 0.93.
        QTest::newRow("band leaving") << 1.05 << Stops{base0, {0.93, Tone::Base}, {1, Tone::Highlight}};
        QTest::newRow("band gone: all base") << 1.12 << Stops{base0, {1, Tone::Base}};
        QTest::newRow("end of the cycle: all base") << 3.32 << Stops{base0, {1, Tone::Base}};
    }
    void stops()
    {
        QFETCH(double, position);
        QFETCH(Stops, stops);
        const Stops got = WordmarkShine::stops(position);
        QVERIFY2(same(got, stops), QTest::toString(got));
    }

    void bandVisible_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("visible");
        // p = -0.12 at c = 0.13 × 0.28 = 0.0364 and p = 1.12 at c = 1.37 × 0.28 = 0.3836.
        QTest::newRow("start") << 0.0 << false;
        QTest::newRow("just before it enters") << 0.0363 << false;
        QTest::newRow("just after it enters") << 0.0365 << true;
        QTest::newRow("middle of the sweep") << 0.2 << true;
        QTest::newRow("near the far corner") << 0.38 << true;
        QTest::newRow("just after it leaves") << 0.3837 << false;
        QTest::newRow("rest of the cycle") << 0.9 << false;
    }
    void bandVisible()
    {
        QFETCH(double, progress);
        QFETCH(bool, visible);
        // One computed position goes to both calls, so bandVisible() and stops() must agree about
        // the edges.
        const double p = WordmarkShine::position(progress);
        QCOMPARE(WordmarkShine::bandVisible(p), visible);
        // Whenever the band is away, the stops carry no highlight.
        bool highlight = false;
        for (const Stop &stop : WordmarkShine::stops(p))
            highlight = highlight || stop.tone == Tone::Highlight;
        QCOMPARE(highlight, visible);
    }
};

QTEST_GUILESS_MAIN(TestWordmarkShine)
#include "tst_wordmark_shine.moc"
