// Display formats.

#include "core/fmt.h"
#include "engine/desktop_engine.h"

#include <QTest>

class TestFmt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void duration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << "00:00:00";
        QTest::newRow("last second of a minute") << qint64(59) << "00:00:59";
        QTest::newRow("minutes wrap at 60") << qint64(3599) << "00:59:59";
        QTest::newRow("one of each") << qint64(3661) << "01:01:01";
        QTest::newRow("hours are not limited to two digits") << qint64(100 * 3600 + 5) << "100:00:05";
        QTest::newRow("clock set back") << qint64(-30) << "00:00:00";
    }
    void duration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(Fmt::duration(seconds), text);
    }
    void idleEngine() { QCOMPARE(DesktopEngine().duration(), QStringLiteral("00:00:00")); }
};

QTEST_GUILESS_MAIN(TestFmt)
#include "tst_fmt.moc"
