// Records, their JSON forms and the derived figures.

#include "core/app_config.h"
#include "core/new_id.h"
#include "models/data_plan.h"
#include "models/json_fields.h"
#include "models/subscription.h"
#include "models/vpn_config.h"
#include "models/vpn_settings.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Dereferences the parse result without a check, so the text must be valid JSON. Tests of rejected
// records therefore use JSON that parses and has the wrong shape.
Json parse(const char *text) { return *json::parse(QByteArray(text)); }

// Keeps the order in which items() yields the keys, so comparing with a list checks the order of
// the keys as well as their presence.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(json::qstr(key));
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data only fills
// the table for its partner, which then runs once per row; renaming one of the pair without the
// other cuts the link.
class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Compares the whole dumped text, so key order, the absence of spaces and null for an unset
    // optional are all fixed here.
    void vpnConfigWritesKeysInOrderAndReadsBack()
    {
        // The two nullopt arguments are subscriptionId and ping. The time does not fit in 32 bits
        // and ends in 123 ms, so a narrower type or rounding to seconds would show in the text.
        const VpnConfig config(QStringLiteral("id1"), QStringLiteral("Tokyo"), QStringLiteral("vless://u@h:1"),
                               QStringLiteral("VLESS"), QStringLiteral("h"), 1, std::nullopt, std::nullopt, 1700000000123);
        const Json j = config.toJson();
        QCOMPARE(json::dump(j), QStringLiteral(R"({"id":"id1","name":"Tokyo","link":"vless://u@h:1","protocol":"VLESS",)"
                                               R"("address":"h","port":1,"subscriptionId":null,"ping":null,"addedAt":1700000000123})"));
        QCOMPARE(VpnConfig::fromJson(j), config);

        VpnConfig withOptionals = config;
        // Covers the other branch of both optionals. A ping of -1 is a stored value and must come
        // back as -1, not as null.
        withOptionals.subscriptionId = QStringLiteral("sub");
        withOptionals.ping = -1;
        QCOMPARE(VpnConfig::fromJson(withOptionals.toJson()), withOptionals);
    }

    void vpnConfigDefaultsForMissingAndNullKeys()
    {
        // The first text leaves the optional keys out and the second sets them to null; both must
        // give the same defaults. Only id and link are present in the two.
        for (const char *text : {R"({"id":"a","link":"l"})",
                                 R"({"id":"a","link":"l","name":null,"protocol":null,"address":null,"port":null,)"
                                 R"("subscriptionId":null,"ping":null,"addedAt":null})"}) {
            const VpnConfig c = VpnConfig::fromJson(parse(text));
            QCOMPARE(c.name, QStringLiteral("Server"));
            QCOMPARE(c.protocol, QStringLiteral("UNKNOWN"));
            QCOMPARE(c.address, QString());
            QCOMPARE(c.port, 0);
            QVERIFY(!c.subscriptionId);
            QVERIFY(!c.ping);
            QCOMPARE(c.addedAt, 0);
        }
    }

    // Fractions are cut towards zero, not rounded: 443.9 gives 443 rather than 444, and -12.7
    // gives -12 rather than -13.
    void numbersAreTruncated()
    {
        const VpnConfig c = VpnConfig::fromJson(parse(R"({"id":"a","link":"l","port":443.9,"ping":-12.7,"addedAt":5.99})"));
        QCOMPARE(c.port, 443);
        QCOMPARE(c.ping, std::optional<int>(-12));
        QCOMPARE(c.addedAt, 5);

        // Absurd numbers saturate instead of overflowing.
        const Subscription s = Subscription::fromJson(parse(R"({"id":"a","url":"u","total":1e300,"upload":-1e300})"));
        // 1e300 is far outside the 64-bit range, where a plain C++ cast from double is undefined,
        // so the value has to be clamped before it is converted.
        QCOMPARE(s.total, std::numeric_limits<qint64>::max());
        QCOMPARE(s.upload, std::numeric_limits<qint64>::min());
        // 99999999999 fits in 64 bits but not in an int, so the clamp must use the width of the
        // target field. The result also shows that reading does not limit a port to 65535.
        const VpnConfig big = VpnConfig::fromJson(parse(R"({"id":"a","link":"l","port":99999999999})"));
        QCOMPARE(big.port, std::numeric_limits<int>::max());
    }

    // Each row breaks one thing. An absent optional key takes its default, as tested above, but a
    // present key of the wrong type is an error, even where the text could be converted, as with
    // "443" for the port.
    void wrongTypesAreErrors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not an object") << QByteArray(R"([1])");
        QTest::newRow("missing id") << QByteArray(R"({"link":"l"})");
        QTest::newRow("missing link") << QByteArray(R"({"id":"a"})");
        QTest::newRow("numeric id") << QByteArray(R"({"id":1,"link":"l"})");
        QTest::newRow("port as text") << QByteArray(R"({"id":"a","link":"l","port":"443"})");
        QTest::newRow("name as number") << QByteArray(R"({"id":"a","link":"l","name":5})");
        QTest::newRow("ping as bool") << QByteArray(R"({"id":"a","link":"l","ping":true})");
        QTest::newRow("subscriptionId as object") << QByteArray(R"({"id":"a","link":"l","subscriptionId":{}})");
    }

    void wrongTypesAreErrors()
    {
        QFETCH(QByteArray, text);
        // The exception has to be a RecordError; another type fails the test too. Each row is
        // valid JSON, so the error comes from reading the record and not from parsing.
        QVERIFY_THROWS_EXCEPTION(RecordError, VpnConfig::fromJson(*json::parse(text)));
    }

    // Sets some optionals and leaves updatedAt and devicesUsed unset, so one record shows both how
    // a value and how a missing value travel through JSON.
    void subscriptionRoundTrip()
    {
        Subscription s;
        s.id = QStringLiteral("s1");
        s.name = QStringLiteral("Provider");
        s.url = QStringLiteral("https://sub.example/x");
        s.upload = 5'000'000'000LL; // beyond 32 bits
        s.download = 7;
        // The LL suffix makes this a 64-bit shift: 10 * 2^30 is 10737418240, which would overflow
        // an int.
        s.total = 10LL << 30;
        s.expire = QDateTime::fromMSecsSinceEpoch(1767225600123);
        s.devicesLimit = 3;
        const Json j = s.toJson();
        // The unset fields still have their keys, at their fixed places, with null as the value.
        QCOMPARE(keysOf(j), QStringList({"id", "name", "url", "upload", "download", "total", "expire", "updatedAt",
                                         "devicesUsed", "devicesLimit"}));
        QVERIFY(j["updatedAt"].is_null());
        QVERIFY(j["devicesUsed"].is_null());
        const Subscription back = Subscription::fromJson(j);
        // Compared in milliseconds, so a stored form that kept only whole seconds would fail on
        // the final 123.
        QCOMPARE(back.expire->toMSecsSinceEpoch(), 1767225600123);
        QVERIFY(!back.updatedAt);
        QCOMPARE(back.upload, 5'000'000'000LL);
        QCOMPARE(back.devicesLimit, std::optional<qint64>(3));
        QVERIFY(!back.devicesUsed);

        // Only id and url are required here. The default name is "Subscription", where a server
        // gets "Server".
        const Subscription bare = Subscription::fromJson(parse(R"({"id":"a","url":"u"})"));
        QCOMPARE(bare.name, QStringLiteral("Subscription"));
        QVERIFY(!bare.expire);
        QCOMPARE(bare.total, 0);
        QVERIFY_THROWS_EXCEPTION(RecordError, Subscription::fromJson(parse(R"({"id":"a"})")));
        // An expiry that cannot be read is an error and is not treated as a missing one, which
        // would make the subscription look as if it never ran out.
        QVERIFY_THROWS_EXCEPTION(RecordError, Subscription::fromJson(parse(R"({"id":"a","url":"u","expire":"soon"})")));
    }

    // Usage is upload plus download. With 1 + 1 used of 8, the fraction is 0.25 and 6 remain. The
    // fraction stays within 0 to 1 and the remainder does not go below 0.
    void subscriptionFigures_data()
    {
        QTest::addColumn<qint64>("upload");
        QTest::addColumn<qint64>("download");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("outOfData");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<qint64>("remaining");
        // A total of zero or less means no quota. Remaining is then 0 although the subscription is
        // not out of data, so callers can't take 0 remaining as a sign of exhaustion.
        QTest::newRow("no quota") << 5LL << 5LL << 0LL << false << 0.0 << 0LL;
        // 15 used of 10 would give 1.5 and -5 without the limits; the expected figures are 1.0 and
        // 0. The next row shows that reaching the quota exactly already counts as out of data.
        QTest::newRow("over quota") << 10LL << 5LL << 10LL << true << 1.0 << 0LL;
        QTest::newRow("exactly used up") << 4LL << 6LL << 10LL << true << 1.0 << 0LL;
        QTest::newRow("quarter used") << 1LL << 1LL << 8LL << false << 0.25 << 6LL;
        QTest::newRow("negative quota") << 1LL << 1LL << -5LL << false << 0.0 << 0LL;
        // Adding 10 to the largest qint64 would overflow. A sum wrapped to a negative number would
        // look like unused quota, so the addition has to stop at the maximum.
        QTest::newRow("absurd usage saturates") << std::numeric_limits<qint64>::max() << 10LL << 100LL << true << 1.0
                                                << 0LL;
    }

    // QTEST compares each result with the column of the current row named by its second argument.
    void subscriptionFigures()
    {
        QFETCH(qint64, upload);
        QFETCH(qint64, download);
        QFETCH(qint64, total);
        Subscription s;
        s.upload = upload;
        s.download = download;
        s.total = total;
        QTEST(s.isOutOfData(), "outOfData");
        QTEST(s.usedFraction(), "fraction");
        QTEST(s.remaining(), "remaining");
    }

    // Days left are the whole hours left divided by 24, rounded up. 47h59m counts as 47 hours, 47
    // / 24 = 1.96, so 2; 49 hours give 2.04, so 3.
    void expiryAndDaysLeft_data()
    {
        QTest::addColumn<qint64>("offsetMinutes"); // expiry relative to now
        QTest::addColumn<int>("daysLeft");
        QTest::addColumn<bool>("expired");
        QTest::newRow("47h59m") << qint64(47 * 60 + 59) << 2 << false;
        QTest::newRow("48h") << qint64(48 * 60) << 2 << false;
        QTest::newRow("48h59m: whole hours count") << qint64(48 * 60 + 59) << 2 << false;
        QTest::newRow("49h") << qint64(49 * 60) << 3 << false;
        // Zero days does not mean expired: 30 minutes are 0 whole hours, and the subscription is
        // still valid. Five hours ago also gives 0, since -5 / 24 rounds up to 0, but there
        // expired is true.
        QTest::newRow("30 minutes") << 30LL << 0 << false;
        QTest::newRow("5 hours ago") << -300LL << 0 << true;
        QTest::newRow("3 days ago") << qint64(-72 * 60) << -3 << true;
    }

    void expiryAndDaysLeft()
    {
        QFETCH(qint64, offsetMinutes);
        // The current time is passed in rather than read from the clock, so rows on an exact hour
        // boundary can't drift while the test runs.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1767225600000);
        Subscription s;
        // Without an expiry there is no day count at all, and the subscription does not count as
        // expired.
        QVERIFY(!s.daysLeft(now));
        QVERIFY(!s.isExpired(now));
        s.expire = now.addSecs(offsetMinutes * 60);
        QFETCH(int, daysLeft);
        QCOMPARE(s.daysLeft(now), std::optional<int>(daysLeft));
        QTEST(s.isExpired(now), "expired");
    }

    void settingsDefaultsAndRoundTrip()
    {
        const VpnSettings defaults = VpnSettings::fromJson(Json::object());
        // Ties the defaults used by fromJson to those of a default-constructed object, so changing
        // one without the other fails here.
        QCOMPARE(defaults, VpnSettings());
        QVERIFY(defaults.bypassLan && defaults.sniffing && defaults.autoUpdateSubs && !defaults.proxyOnly);
        QCOMPARE(defaults.dnsPreset, QStringLiteral("cloudflare"));
        QVERIFY(defaults.pingUrl.startsWith(QStringLiteral("https://")));
        QVERIFY(defaults.pingUrl.endsWith(QStringLiteral("/generate_204")));

        // Both flags set here differ from their defaults. A field lost in writing or reading would
        // fall back to its default and make the final comparison fail.
        VpnSettings s;
        s.proxyOnly = true;
        s.bypassLan = false;
        s.dnsPreset = QStringLiteral("custom");
        s.customDns = QStringLiteral("9.9.9.9");
        s.blockedApps = {QStringLiteral("a.exe"), QStringLiteral("b.exe")};
        QCOMPARE(keysOf(s.toJson()), QStringList({"proxyOnly", "bypassLan", "sniffing", "autoUpdateSubs", "dnsPreset",
                                                  "customDns", "pingUrl", "blockedApps"}));
        QCOMPARE(VpnSettings::fromJson(s.toJson()), s);
    }

    // Settings are more lenient than records: a value of the wrong type takes its default and its
    // key is reported, and no exception is thrown. The good values beside it are still read.
    void settingsOfTheWrongTypeTakeTheirDefaults()
    {
        QStringList problems;
        const VpnSettings s = VpnSettings::fromJson(
            parse(R"({"bypassLan":"no","sniffing":false,"dnsPreset":7,"customDns":"1.1.1.1","blockedApps":[1,"x",true,null,{"a":1}]})"),
            &problems);
        QCOMPARE(s.bypassLan, true);  // wrong type: default
        QCOMPARE(s.sniffing, false);  // read
        QCOMPARE(s.dnsPreset, QStringLiteral("cloudflare"));
        QCOMPARE(s.customDns, QStringLiteral("1.1.1.1"));
        // Array items that are not strings are kept as their JSON text, so 1 becomes "1" and the
        // object its compact form. They are not reported as problems.
        QCOMPARE(s.blockedApps, QStringList({"1", "x", "true", "null", R"({"a":1})"}));
        // Only keys present with a wrong type are listed. Absent ones, such as proxyOnly here,
        // take their defaults silently.
        QCOMPARE(problems, QStringList({"bypassLan", "dnsPreset"}));
        // The list of problems is optional, as this call passes none. A lone string is not wrapped
        // into a list of one.
        QCOMPARE(VpnSettings::fromJson(parse(R"({"blockedApps":"x"})")).blockedApps, QStringList());
        QCOMPARE(VpnSettings::fromJson(parse("[]")), VpnSettings());
    }

    void dnsServers_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QStringList>("servers");
        const QStringList cloudflare{"1.1.1.1", "1.0.0.1"};
        // Commas and white space both separate, and empty pieces are dropped: the doubled comma
        // and the line break leave just two servers.
        QTest::newRow("custom with separators") << "custom" << " 9.9.9.9,, 1.1.1.1\n" << QStringList{"9.9.9.9", "1.1.1.1"};
        // Custom text that yields no server falls back to the same pair as an unknown preset, so
        // the result is not an empty list.
        QTest::newRow("custom with only separators") << "custom" << ", ,, " << cloudflare;
        QTest::newRow("custom empty") << "custom" << "" << cloudflare;
        // The custom text is filled in but ignored, because it counts only with the "custom"
        // preset.
        QTest::newRow("google") << "google" << "9.9.9.9" << QStringList{"8.8.8.8", "8.8.4.4"};
        QTest::newRow("adguard") << "adguard" << "" << QStringList{"94.140.14.14", "94.140.15.15"};
        QTest::newRow("quad9") << "quad9" << "" << QStringList{"9.9.9.9", "149.112.112.112"};
        QTest::newRow("unknown preset") << "nextdns" << "" << cloudflare;
    }

    void dnsServers()
    {
        QFETCH(QString, preset);
        QFETCH(QString, custom);
        VpnSettings s;
        s.dnsPreset = preset;
        s.customDns = custom;
        QTEST(s.dnsServers(), "servers");
    }

    void planMonthsRoundHalvesAwayFromZero()
    {
        // Months are days / 30, rounded: 45 / 30 = 1.5 gives 2 and 44 / 30 = 1.47 gives 1. 15 days
        // is the smallest count here that reaches one month, while 14 gives 0.
        const std::pair<int, int> cases[] = {{30, 1}, {60, 2}, {90, 3}, {180, 6}, {15, 1}, {45, 2}, {44, 1}, {14, 0}};
        for (const auto &[days, months] : cases) {
            DataPlan plan;
            plan.days = days;
            QCOMPARE(plan.months(), months);
        }
        // The cast gives both sides of QCOMPARE the same type. Adding a plan or marking one as
        // popular requires a change here.
        QCOMPARE(dataPlans().size(), size_t(4));
        for (const DataPlan &plan : dataPlans())
            QVERIFY(!plan.popular);
    }

    void newIdIsBase36TimeAndCounter()
    {
        static const QRegularExpression form(QStringLiteral("^([0-9a-z]+)-([0-9a-z]+)$"));
        QSet<QString> seen;
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // So many calls in a tight loop can fall within one microsecond, where the time part alone
        // would repeat; the second part must keep the ids apart.
        for (int i = 0; i < 10000; ++i) {
            const QString id = newId();
            const auto match = form.match(id);
            QVERIFY2(match.hasMatch(), qPrintable(id));
            seen.insert(id);
            if (i == 0) {
                bool ok = false;
                // The first part is microseconds since the epoch in base 36. Divided by 1000 it
                // can be compared with the clock in milliseconds, with five seconds allowed either
                // way.
                const qint64 micros = match.captured(1).toLongLong(&ok, 36);
                QVERIFY(ok);
                QVERIFY(qAbs(micros / 1000 - before) < 5000);
            }
        }
        // The set drops duplicates, so a full count proves that no id was repeated.
        QCOMPARE(seen.size(), 10000);
    }

    // The addresses come from AppConfig, so the table follows its lists. A server is free only if
    // its address is own and its name says so; case does not matter in either.
    void ownAndFreeServers_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("free");
        const QString domain = AppConfig::ownDomains().first();
        QTest::newRow("own ip") << AppConfig::ownServerHosts().first() << "Premium" << true << false;
        // The leading space and the capitals must not hide an own host, so the address is trimmed
        // and compared without regard to case.
        QTest::newRow("own host, free in name") << " " + AppConfig::ownServerHosts().last().toUpper() << "My FREE one"
                                                << true << true;
        QTest::newRow("domain itself") << domain << "x" << true << false;
        QTest::newRow("subdomain") << "a.b." + domain << "Free" << true << true;
        // The domain has to end the address, and a longer name must meet it at a dot. Otherwise
        // this row or the next, both under other domains, would pass as own.
        QTest::newRow("domain in the middle") << domain + ".evil.example" << "Free" << false << false;
        QTest::newRow("suffix without dot") << "evil" + domain << "Free" << false << false;
        QTest::newRow("other address, free name") << "198.51.100.7" << "Free server" << false << false;
    }

    void ownAndFreeServers()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QTEST(AppConfig::isOwnServer(address), "own");
        // No link is given, so the answer has to come from the address and the name alone.
        QTEST(AppConfig::isFreeServer(address, name, QString()), "free");
    }

    void freeServerLinks()
    {
        const QString builtIn = AppConfig::builtInFreeLink();
        // Fixes the form of the built-in link, including the alphabetical order of its parameters
        // and a name that contains "free". The failure message leaves out the link itself.
        static const QRegularExpression form(QStringLiteral(
            "^vless://[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}@(\\d{1,3}\\.){3}\\d{1,3}:443\\?"
            "encryption=none&fp=chrome&pbk=[A-Za-z0-9_-]{43}&security=reality&sid=[0-9a-f]{4}&sni=[^&]+&spx=%[^&]+&"
            "support-x25519mlkem768=true&type=tcp#.*[Ff]ree.*$"));
        QVERIFY2(form.match(builtIn).hasMatch(), "the built-in free link is not in its fixed form");
        QVERIFY(builtIn.contains(AppConfig::ownServerHosts().first() + QStringLiteral(":443")));
        QVERIFY(AppConfig::isDeviceFreeServer(builtIn));
        QVERIFY(!AppConfig::isHiddenFreeServer(builtIn));
        // Neither the address nor the name would make this a free server, so the link alone is
        // enough.
        QVERIFY(AppConfig::isFreeServer(QStringLiteral("198.51.100.1"), QStringLiteral("x"), builtIn));

        const QString other = QStringLiteral("vless://") + AppConfig::otherPlatformFreeUserId().toUpper() + "@h:1";
        QVERIFY(AppConfig::isOtherPlatformFreeServer(other)); // the link is lower-cased, not the id
        // Hidden covers both the other platform's user id and the retired ones tested below, but
        // not the built-in link checked above.
        QVERIFY(AppConfig::isHiddenFreeServer(other));
        const QString retired = QStringLiteral("vless://") + AppConfig::retiredFreeUserIds().first() + "@h:1";
        QVERIFY(AppConfig::isRetiredFreeServer(retired) && AppConfig::isHiddenFreeServer(retired));
        // The address and name here match nothing, so the retired id in the link is what locks the
        // entry.
        QVERIFY(AppConfig::isLockedFreeServer(retired, QStringLiteral("h"), QStringLiteral("n")));
        QVERIFY(!AppConfig::isBuiltInFreeServer(QStringLiteral("vless://00000000-0000-0000-0000-000000000000@h:1")));
    }
};

// Runs on QCoreApplication, so no display is needed. The .moc include has to follow, since the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
