// Reading QR codes from pictures made by the qrencode command: one or several codes, turned,
// out of focus, light on dark, on a transparent ground, none at all, and pictures far larger
// than the search works on (scaled down first, or refused when too large to open).

#include "intake/qr_reader.h"
#include "qr_pictures.h"
#include "test_files.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

const QString vless = QStringLiteral(
    "vless://b831381d-6324-4d53-ad4f-8cda48b30811@a.example:443?type=ws&path=%2Fws&security=tls&sni=a.example#Tokyo");
const QString trojan = QStringLiteral("trojan://secret@b.example:443#Osaka");
const QString subscription = QStringLiteral("https://sub.example/s/abc123");

// A PNG whose header announces width × height pixels of RGBA, with no picture data after it: as
// expensive to open as the real thing would be, without making it.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray out;
        const auto be32 = [&out](quint32 v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.append(char((v >> shift) & 0xff));
        };
        be32(quint32(data.size()));
        const QByteArray body = type + data;
        out.append(body);
        be32(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))));
        return out;
    };
    QByteArray ihdr;
    for (const quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr.append(char((v >> shift) & 0xff));
    ihdr.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", {});
}

} // namespace

class TestQrReader : public QObject
{
    Q_OBJECT

    QImage code(const QString &text, int scale = 6)
    {
        QImage picture = qr_pictures::encoded(text, scale);
        if (picture.isNull())
            qFatal("the qrencode command is missing or failed");
        return picture;
    }

private Q_SLOTS:
    void readsThePicture_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QStringList>("expected");

        const QImage a = code(vless);
        QTest::newRow("one code") << a << QStringList{vless};
        QTest::newRow("code in a screenshot")
            << qr_pictures::composed({1280, 720}, {{code(trojan, 3), {900, 300}}}) << QStringList{trojan};

        // Found in any order; the test sorts.
        QTest::newRow("three codes side by side")
            << qr_pictures::composed(
                   {1400, 520},
                   {{code(vless, 4), {20, 40}}, {code(trojan, 4), {560, 60}}, {code(subscription, 4), {1000, 120}}})
            << QStringList{vless, trojan, subscription};
        QTest::newRow("two codes, one above the other")
            << qr_pictures::composed({500, 1000}, {{code(trojan, 5), {40, 20}}, {code(subscription, 5), {60, 560}}})
            << QStringList{trojan, subscription};
        QTest::newRow("the same code twice counts once")
            << qr_pictures::composed({900, 450}, {{code(trojan, 4), {10, 10}}, {code(trojan, 4), {460, 10}}})
            << QStringList{trojan};

        QTest::newRow("quarter turn") << qr_pictures::rotated(a, 90) << QStringList{vless};
        QTest::newRow("upside down") << qr_pictures::rotated(a, 180) << QStringList{vless};
        QTest::newRow("turned 30 degrees") << qr_pictures::rotated(a, 30) << QStringList{vless};
        QTest::newRow("turned -17 degrees") << qr_pictures::rotated(code(trojan), -17) << QStringList{trojan};
        QTest::newRow("slightly out of focus") << qr_pictures::blurred(a, 3) << QStringList{vless};
        QTest::newRow("out of focus") << qr_pictures::blurred(code(trojan, 8), 4) << QStringList{trojan};
        QTest::newRow("turned and out of focus")
            << qr_pictures::blurred(qr_pictures::rotated(code(trojan, 8), 20), 4) << QStringList{trojan};

        QImage inverted = a;
        inverted.invertPixels();
        QTest::newRow("light on dark") << inverted << QStringList{vless};

        // Black modules on a transparent ground, as a drawing program may copy them.
        QImage transparent(a.size(), QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        const QImage rgb = a.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (qGray(rgb.pixel(x, y)) < 128)
                    transparent.setPixel(x, y, qRgba(0, 0, 0, 255));
        QTest::newRow("on a transparent ground") << transparent << QStringList{vless};

        // No code: a gradient with a few boxes that look like finder patterns at a glance.
        QImage nothing(800, 600, QImage::Format_RGB32);
        QPainter painter(&nothing);
        QLinearGradient gradient(0, 0, 800, 600);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::darkBlue);
        painter.fillRect(nothing.rect(), gradient);
        painter.fillRect(100, 100, 70, 70, Qt::black);
        painter.fillRect(115, 115, 40, 40, Qt::white);
        painter.setFont(QFont(QStringLiteral("Noto Sans"), 40));
        painter.drawText(200, 400, QStringLiteral("vless://nothing here"));
        painter.end();
        QTest::newRow("no code") << nothing << QStringList{};
        QTest::newRow("empty picture") << QImage() << QStringList{};

        // Far above the pixel cap: found after scaling down, as long as the code stays large.
        QTest::newRow("huge picture, large code")
            << qr_pictures::onGrey({12000, 8000}, code(vless, 60), {3000, 1000}) << QStringList{vless};
        // A code of a few pixels per module in a huge picture is lost in the scaling: nothing
        // found, in bounded time.
        QTest::newRow("huge picture, tiny code")
            << qr_pictures::onGrey({12000, 8000}, code(trojan, 2), {6000, 4000}) << QStringList{};
    }

    void readsThePicture()
    {
        QFETCH(QImage, picture);
        QFETCH(QStringList, expected);
        QStringList texts = QrReader::read(picture);
        texts.sort();
        expected.sort();
        QCOMPARE(texts, expected);
    }

    // The picture the search works on keeps the shape and stays under the cap.
    void scalesDownToTheCap_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("small stays") << QSize(640, 480) << QSize(640, 480);
        QTest::newRow("4K stays") << QSize(3840, 2160) << QSize(3840, 2160);
        QTest::newRow("8K halves") << QSize(7680, 4320) << QSize(3840, 2160);
        QTest::newRow("tall strip") << QSize(400, 100000) << QSize(182, 45536);
    }

    void scalesDownToTheCap()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, expected);
        QImage picture(size, QImage::Format_Grayscale8);
        picture.fill(200);
        const QImage prepared = QrReader::prepared(picture);
        QCOMPARE(prepared.size(), expected);
        QVERIFY(qint64(prepared.width()) * prepared.height() <= QrReader::maxPixels);
        QCOMPARE(prepared.format(), QImage::Format_Grayscale8);
    }

    void readsFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("expected");

        const auto encodedAs = [](const QImage &picture, const char *format) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, format, 90);
            return bytes;
        };
        const QImage two =
            qr_pictures::composed({900, 450}, {{code(vless, 4), {10, 10}}, {code(trojan, 4), {480, 30}}});
        QTest::newRow("png with two codes")
            << "codes.png" << encodedAs(two, "PNG") << true << QStringList{vless, trojan};
        QTest::newRow("jpeg photo") << "photo.jpg" << encodedAs(qr_pictures::rotated(code(vless), 12), "JPG") << true
                                    << QStringList{vless};
        // Opened straight at a smaller size.
        QTest::newRow("huge jpeg") << "huge.jpg"
                                   << encodedAs(qr_pictures::onGrey({9000, 7000}, code(trojan, 50), {2000, 1000}),
                                                "JPG")
                                   << true << QStringList{trojan};
        QTest::newRow("picture without a code")
            << "plain.png" << encodedAs(QImage(200, 100, QImage::Format_RGB32), "PNG") << true << QStringList{};
        QTest::newRow("not a picture") << "links.txt" << vless.toUtf8() << false << QStringList{};
        QTest::newRow("damaged png") << "broken.png" << encodedAs(two, "PNG").left(200) << false << QStringList{};
        // 40000 × 40000 RGBA would take 6.4 GB: refused before any of it is allocated.
        QTest::newRow("too large to open") << "giant.png" << pngHeaderOnly(40000, 40000) << false << QStringList{};
    }

    void readsFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opened);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath(name), bytes);
        const QrReader::FileResult result = QrReader::readFile(dir.filePath(name));
        QCOMPARE(result.opened, opened);
        QStringList texts = result.texts;
        texts.sort();
        expected.sort();
        QCOMPARE(texts, expected);
    }

    void missingFileIsNotOpened()
    {
        QTemporaryDir dir;
        const QrReader::FileResult result = QrReader::readFile(dir.filePath(QStringLiteral("gone.png")));
        QVERIFY(!result.opened);
        QVERIFY(result.texts.isEmpty());
    }
};

QTEST_MAIN(TestQrReader)
#include "tst_qr_reader.moc"
