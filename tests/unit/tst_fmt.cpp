// Display formats.

#include "core/fmt.h"
#include "engine/desktop_engine.h"

#include <QTest>

#include <limits>

class TestFmt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void duration_data()
    {
        // QFETCH and the row values must use exactly the column's type, hence the qint64 casts on
        // plain literals in these tables.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "00:00:00";
        QTest::newRow("last second of a minute") << qint64(59) << "00:00:59";
        QTest::newRow("minutes wrap at 60") << qint64(3599) << "00:59:59";
        QTest::newRow("one of each") << qint64(3661) << "01:01:01";
        QTest::newRow("hours are not limited to two digits") << qint64(100 * 3600 + 5) << "100:00:05";
        // A start time later than the present gives negative seconds, which show as zero and not
        // with a minus sign.
        QTest::newRow("clock set back") << qint64(-30) << "00:00:00";
    }
    void duration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(Fmt::duration(seconds), text);
    }
    void bytes_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("negative") << qint64(-5) << "0 B";
        QTest::newRow("one byte") << qint64(1) << "1 B";
        QTest::newRow("512") << qint64(512) << "512 B";
        QTest::newRow("last whole byte count") << qint64(1023) << "1023 B";
        QTest::newRow("one KB") << qint64(1024) << "1.0 KB";
        QTest::newRow("1.5 KB") << qint64(1536) << "1.5 KB";
        // 1280 / 1024 is exactly 1.25. Rounding half to even would print 1.2, so this row fixes
        // the rounding rule.
        QTest::newRow("a half rounds up") << qint64(1280) << "1.3 KB";
        // 1048575 / 1024 is 1023.999, which prints as 1024.0. The unit is chosen from the byte
        // count before rounding, so it does not move up to MB.
        QTest::newRow("just below a MB stays in KB") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("one MB") << qint64(1048576) << "1.0 MB";
        QTest::newRow("one GB") << qint64(1073741824) << "1.0 GB";
        QTest::newRow("one TB") << qint64(1099511627776) << "1.0 TB";
        QTest::newRow("no unit beyond TB") << qint64(1125899906842624) << "1024.0 TB";
        // 2^63 - 1 divided by 2^40 is 2^23 after rounding, which is 8388608.
        QTest::newRow("largest count") << std::numeric_limits<qint64>::max() << "8388608.0 TB";
    }
    void bytes()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(Fmt::bytes(count), text);
    }

    void speed_data()
    {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("idle") << qint64(0) << "0 B/s";
        QTest::newRow("bytes") << qint64(900) << "900 B/s";
        QTest::newRow("2 KB") << qint64(2048) << "2.0 KB/s";
        // 5 * 1048576 / 2 is 2621440 with no remainder, so the integer division loses nothing.
        QTest::newRow("MB") << qint64(5 * 1048576 / 2) << "2.5 MB/s";
    }
    void speed()
    {
        QFETCH(qint64, rate);
        QFETCH(QString, text);
        QCOMPARE(Fmt::speed(rate), text);
    }

    void gb_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.00";
        // 1610612736 is 1.5 × 1073741824. The divisor is 1024 cubed, and the text carries no unit,
        // unlike that of bytes().
        QTest::newRow("one and a half") << qint64(1610612736) << "1.50";
        QTest::newRow("one GiB") << qint64(1073741824) << "1.00";
        QTest::newRow("small amounts round to zero") << qint64(1048576) << "0.00";
        // 5500000 / 1073741824 is 0.00512, just over half a hundredth, so it rounds up where
        // cutting off would give 0.00.
        QTest::newRow("rounds to the nearest hundredth") << qint64(5500000) << "0.01";
        QTest::newRow("no unit change beyond 1024") << qint64(2199023255552) << "2048.00";
    }
    void gb()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(Fmt::gb(count), text);
    }

    void date_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("leading zeros") << QDate(2026, 3, 5) << "2026-03-05";
        QTest::newRow("two-digit fields") << QDate(2025, 12, 31) << "2025-12-31";
        // The year is not padded to four digits, while month and day are padded to two.
        QTest::newRow("short year stays plain") << QDate(999, 1, 9) << "999-01-09";
    }
    void date()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(Fmt::date(date), text);
    }
    // A newly made engine has no connection to time, so it must report zero.
    void idleEngine() { QCOMPARE(DesktopEngine().duration(), QStringLiteral("00:00:00")); }
};

QTEST_GUILESS_MAIN(TestFmt)
#include "tst_fmt.moc"
