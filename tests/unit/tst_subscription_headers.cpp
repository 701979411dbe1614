/*
 * Checks how SubscriptionService turns raw header texts into usage figures, a title and a device
 * count, and how a fetch result is then written into a stored Subscription. The three readers are
 * table-driven: a slot ending in _data fills rows of header text and expected result, and QtTest
 * runs the slot of the same base name once per row. An absent header is an empty optional, kept
 * apart from an empty text. The applyInfo tests skip the parsing and fill the result by hand, so a
 * parsing error cannot disturb them.
 */
#include "intake/subscription_service.h"

#include <QTest>

#include <limits>

using OptText = std::optional<QString>;
using OptInt = std::optional<qint64>;

namespace {

constexpr qint64 maxInt = std::numeric_limits<qint64>::max();
// Its magnitude is one more than maxInt, so the value cannot be reached by reading the digits as a
// positive qint64 and negating.
constexpr qint64 minInt = std::numeric_limits<qint64>::min();
// The LL suffix makes the product 64-bit; 10737418240 does not fit a 32-bit int.
constexpr qint64 tenGiB = 10LL * 1024 * 1024 * 1024;

} // namespace

class TestSubscriptionHeaders : public QObject
{
    Q_OBJECT

private slots:
    void usage_data();
    void usage();
    void title_data();
    void title();
    void deviceCount_data();
    void deviceCount();
    void absurdFiguresAreSkippedWithANote();
    void applyInfo();
    void applyInfoWithoutFigures();
};

void TestSubscriptionHeaders::usage_data()
{
    QTest::addColumn<OptText>("header");
    QTest::addColumn<qint64>("upload");
    QTest::addColumn<qint64>("download");
    QTest::addColumn<qint64>("total");
    // Zero can stand for "no date" because readUsage is expected to treat expire=0 as no expiry,
    // so no real row is lost.
    QTest::addColumn<qint64>("expireSecs"); // 0: none

    QTest::newRow("missing") << OptText() << 0LL << 0LL << 0LL << 0LL;
    QTest::newRow("empty") << OptText("") << 0LL << 0LL << 0LL << 0LL;
    // Exponents are accepted, so 2.5e3 becomes 2500, and 10737418240 is exactly 10 × 1024³.
    QTest::newRow("integer, real and zero expiry")
        << OptText("upload=100; download=2.5e3; total=10737418240; expire=0") << 100LL << 2500LL << tenGiB << 0LL;
    QTest::newRow("expiry, names in any case, spaces")
        << OptText(" Upload = 1 ;DOWNLOAD=2;total= 3 ; expire = 1893456000 ") << 1LL << 2LL << 3LL << 1893456000LL;
    // Truncation and flooring differ for negatives: -7.9 must give -7, not -8. A negative amount
    // is kept, unlike a negative expiry.
    QTest::newRow("real values truncate toward zero")
        << OptText("upload=7.9;download=-7.9;total=1e3;expire=1893456000.99") << 7LL << -7LL << 1000LL << 1893456000LL;
    QTest::newRow("not a number and two '=' are skipped")
        << OptText("upload=abc;download=5=6;total=42;expire=soon") << 0LL << 0LL << 42LL << 0LL;
    // A later pair replaces an earlier one when it can be read: total ends as 2, while upload=x
    // leaves the 9 in place.
    QTest::newRow("later pair wins") << OptText("total=1;total=2;upload=9;upload=x") << 9LL << 0LL << 2LL << 0LL;
    QTest::newRow("negative expiry is none") << OptText("expire=-5") << 0LL << 0LL << 0LL << 0LL;
    QTest::newRow("unknown names and empty pieces")
        << OptText(";;=;upload=;=5;foo=3;download=4;") << 0LL << 4LL << 0LL << 0LL;
    // Beyond the 64-bit range a figure is no figure (see absurdFiguresAreSkippedWithANote).
    QTest::newRow("absurd values are skipped")
        << OptText("upload=99999999999999999999999;download=-1e400;total=1e400;expire=1e300") << 0LL << 0LL << 0LL
        << 0LL;
    // 9.3e18 is above the qint64 maximum of about 9.22e18, so total stays 5; infinity is refused
    // as well.
    QTest::newRow("an absurd later pair leaves the earlier one")
        << OptText("total=5;total=9.3e18;upload=inf") << 0LL << 0LL << 5LL << 0LL;
    // Whole numbers need an integer path: a double would round 9223372036854775807 up to 2^63,
    // which is already out of range. The real 9.2e18 still fits.
    QTest::newRow("the ends of the range still count")
        << OptText("upload=9223372036854775807;download=-9223372036854775808;total=9.2e18") << maxInt << minInt
        << 9'200'000'000'000'000'000LL << 0LL;
    QTest::newRow("nan and hex are not numbers")
        << OptText("upload=nan;download=0x10;total=1,5") << 0LL << 0LL << 0LL << 0LL;
    // The split is at semicolons alone, so the middle piece is "download=2, upload=3". It has two
    // '=' and is dropped whole, leaving upload at 1 and download at 0.
    QTest::newRow("repeated header joined by a comma")
        << OptText("upload=1; download=2, upload=3; total=4") << 1LL << 0LL << 4LL << 0LL;
}

void TestSubscriptionHeaders::usage()
{
    QFETCH(OptText, header);
    QFETCH(qint64, upload);
    QFETCH(qint64, download);
    QFETCH(qint64, total);
    QFETCH(qint64, expireSecs);

    const auto u = SubscriptionService::readUsage(header);
    QCOMPARE(u.upload, upload);
    QCOMPARE(u.download, download);
    QCOMPARE(u.total, total);
    if (expireSecs == 0) {
        QVERIFY(!u.expire);
    } else {
        QVERIFY(u.expire);
        // Seconds since the epoch compare the same instant in any time zone, so the local-time
        // form is checked separately below.
        QCOMPARE(u.expire->toSecsSinceEpoch(), expireSecs);
        QCOMPARE(u.expire->timeSpec(), Qt::LocalTime);
    }
}

void TestSubscriptionHeaders::absurdFiguresAreSkippedWithANote()
{
    // The expected messages have to be registered before readUsage runs; QtTest fails the test if
    // one does not arrive. The quoted piece is trimmed outside but keeps the spaces around its
    // '='.
    QTest::ignoreMessage(QtWarningMsg, "Subscription usage figure out of range, ignored: total=1e400");
    QTest::ignoreMessage(QtWarningMsg, "Subscription usage figure out of range, ignored: upload = 1e19");
    const auto u = SubscriptionService::readUsage(QStringLiteral("total=1e400; upload = 1e19 ;download=7"));
    QCOMPARE(u.total, 0);
    QCOMPARE(u.upload, 0);
    QCOMPARE(u.download, 7);
}

void TestSubscriptionHeaders::title_data()
{
    QTest::addColumn<OptText>("header");
    QTest::addColumn<OptText>("title");

    QTest::newRow("missing") << OptText() << OptText();
    // A title with nothing left after trimming is reported as no title, not as an empty one.
    QTest::newRow("blank") << OptText("   ") << OptText();
    QTest::newRow("plain, trimmed") << OptText("  My Plan ") << OptText("My Plan");
    // Trimming happens after decoding too: the encoded text has a space at both ends, the expected
    // title none.
    QTest::newRow("base64") << OptText("base64:" + QString::fromLatin1(QByteArray(" Premium ✓ ").toBase64()))
                            << OptText("Premium ✓");
    QTest::newRow("base64 prefix in capitals")
        << OptText("BASE64:" + QString::fromLatin1(QByteArray("Gold").toBase64())) << OptText("Gold");
    QTest::newRow("url-safe base64 without padding") << OptText("Base64:Pz8-") << OptText("?\?>");
    // A broken payload gives no title; the raw header is not shown in its place.
    QTest::newRow("prefix and invalid base64") << OptText("BASE64:not*base64") << OptText();
    QTest::newRow("prefix alone") << OptText("base64:") << OptText();
    QTest::newRow("prefix not at the start") << OptText("my base64:R29sZA==") << OptText("my base64:R29sZA==");
}

void TestSubscriptionHeaders::title()
{
    QFETCH(OptText, header);
    QFETCH(OptText, title);
    QCOMPARE(SubscriptionService::readTitle(header), title);
}

void TestSubscriptionHeaders::deviceCount_data()
{
    QTest::addColumn<OptText>("header");
    QTest::addColumn<OptInt>("count");
    QTest::newRow("missing") << OptText() << OptInt();
    QTest::newRow("empty") << OptText("") << OptInt();
    QTest::newRow("integer") << OptText("3") << OptInt(3);
    QTest::newRow("spaces") << OptText(" 5 ") << OptInt(5);
    QTest::newRow("signed") << OptText("-1") << OptInt(-1);
    // Stricter than the usage figures: a real number is refused here, not truncated.
    QTest::newRow("real") << OptText("2.5") << OptInt();
    QTest::newRow("words") << OptText("unlimited") << OptInt();
    QTest::newRow("repeated header") << OptText("2, 3") << OptInt();
    QTest::newRow("out of range") << OptText("99999999999999999999") << OptInt();
}

void TestSubscriptionHeaders::deviceCount()
{
    QFETCH(OptText, header);
    QFETCH(OptInt, count);
    QCOMPARE(SubscriptionService::readDeviceCount(header), count);
}

void TestSubscriptionHeaders::applyInfo()
{
    Subscription s;
    s.id = "s1";
    s.name = "sub.example";
    s.url = "https://sub.example/x";
    SubscriptionFetchResult r;
    r.title = "Gold";
    r.upload = 1;
    r.download = 2;
    r.total = 3;
    r.expire = QDateTime::fromSecsSinceEpoch(1893456000);
    r.devicesUsed = 1;
    r.devicesLimit = 5;
    // Taken before the call so that updatedAt can be bracketed between two clock readings.
    const QDateTime before = QDateTime::currentDateTime();
    SubscriptionService::applyInfo(s, r);
    QCOMPARE(s.name, "Gold");
    QCOMPARE(s.upload, 1);
    QCOMPARE(s.download, 2);
    QCOMPARE(s.total, 3);
    QCOMPARE(s.expire, r.expire);
    QCOMPARE(s.devicesUsed, OptInt(1));
    QCOMPARE(s.devicesLimit, OptInt(5));
    QVERIFY(s.updatedAt && *s.updatedAt >= before && *s.updatedAt <= QDateTime::currentDateTime());
    // The id and address identify the subscription and must survive an update.
    QCOMPARE(s.id, "s1");
    QCOMPARE(s.url, "https://sub.example/x");
}

void TestSubscriptionHeaders::applyInfoWithoutFigures()
{
    // A download without headers resets the figures; an empty or missing title keeps the name.
    for (const OptText &title : {OptText(), OptText("")}) {
        // A fresh object per title, so that values reset in the first pass cannot hide a failure
        // in the second.
        Subscription s;
        s.name = "Old name";
        s.upload = 10;
        s.download = 20;
        s.total = 30;
        s.expire = QDateTime::currentDateTime();
        s.devicesUsed = 2;
        s.devicesLimit = 3;
        SubscriptionFetchResult r;
        r.title = title;
        SubscriptionService::applyInfo(s, r);
        QCOMPARE(s.name, "Old name");
        QCOMPARE(s.upload + s.download + s.total, 0);
        QVERIFY(!s.expire && !s.devicesUsed && !s.devicesLimit);
        // The update time is set even when the result carries no figures at all.
        QVERIFY(s.updatedAt);
    }
}

QTEST_GUILESS_MAIN(TestSubscriptionHeaders)
#include "tst_subscription_headers.moc"
