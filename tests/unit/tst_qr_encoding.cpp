// Texts as QR codes: each code drawn with its quiet zone reads back (through the decoder, a
// different library) as the same text and is as small as the qrencode command makes it, long texts fall back to lower
// correction, texts too long for any code give none; the whole-pixel module size.

#include "core/qr_matrix.h"
#include "intake/qr_reader.h"
#include "qr_pictures.h"
#include "sample_links.h"

#include <QImage>
#include <QTest>

namespace {

QImage drawn(const QrMatrix &matrix, int module)
{
    const int side = (matrix.size() + 2 * QrMatrix::quietZone) * module;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < matrix.size(); ++y)
        for (int x = 0; x < matrix.size(); ++x)
            if (matrix.dark(x, y))
                for (int dy = 0; dy < module; ++dy)
                    std::fill_n(image.scanLine((y + QrMatrix::quietZone) * module + dy) +
                                    (x + QrMatrix::quietZone) * module,
                                module, uchar(0));
    return image;
}

} // namespace

class TestQrEncoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // As small as the qrencode command makes the code at the same correction level.
    void readsBackAsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("level");
        QTest::newRow("short link") << QStringLiteral("trojan://secret@b.example:443#Osaka") << "M";
        QTest::newRow("subscription URL") << QStringLiteral("https://sub.example/s/abc123") << "M";
        QTest::newRow("digits and capitals") << QStringLiteral("ss://QUJDREVGR0g@10.20.30.40:8388#1234567890") << "M";
        QTest::newRow("Burmese name") << QStringLiteral(u"trojan://pw@m.example:443#မြန်မာ ဆာဗာ") << "M";
        QTest::newRow("vmess link") << sample::link(3) << "M";
        // Past what medium correction holds (2331 bytes): low correction.
        QTest::newRow("2600 bytes") << QStringLiteral("https://sub.example/") + QString(2580, QLatin1Char('a')) << "L";
    }

    void readsBackAsTheText()
    {
        QFETCH(QString, text);
        QFETCH(QString, level);
        const QrMatrix matrix = QrMatrix::encode(text);
        QVERIFY(!matrix.isNull());
        const QImage reference = qr_pictures::encoded(text, 1, 0, level);
        QVERIFY(!reference.isNull());
        QCOMPARE(matrix.size(), reference.width());
        QCOMPARE(QrReader::read(drawn(matrix, 4)), QStringList{text});
    }

    void nothingForWhatNoCodeHolds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("3000 bytes") << QString(3000, QLatin1Char('a'));
        QTest::newRow("NUL inside") << QStringLiteral("trojan://a@b:1#x") + QChar(0) + QStringLiteral("y");
    }

    void nothingForWhatNoCodeHolds()
    {
        QFETCH(QString, text);
        const QrMatrix matrix = QrMatrix::encode(text);
        QVERIFY(matrix.isNull());
        QCOMPARE(matrix.size(), 0);
    }

    void wholePixelsPerModule_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("modules");
        QTest::addColumn<int>("pixels");
        // 25 modules and the quiet zone of 4 on each side: 33 modules across.
        QTest::newRow("exact fit") << 330 << 25 << 10;
        QTest::newRow("one short rounds down") << 329 << 25 << 9;
        QTest::newRow("just one pixel") << 33 << 25 << 1;
        QTest::newRow("too small") << 32 << 25 << 0;
        QTest::newRow("largest code on a 2x screen") << 2 * 304 << 177 << 3;
        QTest::newRow("no side") << 0 << 25 << 0;
        QTest::newRow("no code") << 300 << 0 << 0;
    }

    void wholePixelsPerModule()
    {
        QFETCH(int, side);
        QFETCH(int, modules);
        QFETCH(int, pixels);
        QCOMPARE(QrMatrix::modulePixels(side, modules), pixels);
    }
};

QTEST_MAIN(TestQrEncoding)
#include "tst_qr_encoding.moc"
