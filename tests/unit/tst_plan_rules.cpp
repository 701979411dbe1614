// Which subscriptions are plans and which plan a subscription or a server name stands for.

#include "core/app_config.h"
#include "service/plan_rules.h"

#include <QTest>

// Pins PlanRules with data tables, each feeding the test of the same name: reading a number of
// days or a plan out of a name, choosing a plan by a subscription's quota, and telling plan
// subscriptions from others by host, quota or expiry. The expected plan comes from dataPlans() and
// the own URLs from AppConfig, so they are looked up rather than spelled out here. The macro makes
// std::optional<int> usable as a table column, where an empty value means that the name gives no
// length.
Q_DECLARE_METATYPE(std::optional<int>)

class TestPlanRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void daysFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<int>>("days");
        // A typed empty optional: QTest checks that a streamed value has exactly its column's
        // type, so std::nullopt or a bare int would not fit.
        const std::optional<int> none;
        QTest::newRow("3 Months") << "Premium 3 Months" << std::optional<int>(90);
        QTest::newRow("15d") << "Premium 15d" << std::optional<int>(15);
        QTest::newRow("2mo: letter after m") << "Premium 2mo" << none;
        // A zero count is no length, so the search goes on to the days: 0 months is passed over
        // and 7 days gives 7.
        QTest::newRow("0 months then 7 days") << "Premium 0 months 7 days" << std::optional<int>(7);
        QTest::newRow("1 month") << "Key 1 month" << std::optional<int>(30);
        QTest::newRow("6M upper case") << "KEY 6M" << std::optional<int>(180);
        QTest::newRow("no space 12months") << "x12months" << std::optional<int>(360);
        QTest::newRow("first match counts") << "1m 2m" << std::optional<int>(30);
        // Only the 23 of 123 is read, and a month counts as 30 days: 23 × 30 = 690.
        QTest::newRow("three digits of months: last two count") << "123 months" << std::optional<int>(690);
        QTest::newRow("day") << "trial 1 day" << std::optional<int>(1);
        QTest::newRow("0 days") << "0 days" << none;
        QTest::newRow("dx: letter after d") << "7dx" << none;
        QTest::newRow("plain name") << "Singapore 01" << none;
        QTest::newRow("empty") << "" << none;
    }
    void daysFromName()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<int>, days);
        QCOMPARE(PlanRules::daysFromName(name), days);
    }

    void planFromName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("Premium") << "Premium 3 Months" << true;
        QTest::newRow("any case") << "my PREMIUM key" << true;
        QTest::newRow("no plan name") << "Free Singapore" << false;
        QTest::newRow("part of the word only") << "Prem" << false;
    }
    void planFromName()
    {
        QFETCH(QString, name);
        QFETCH(bool, found);
        const auto plan = PlanRules::planFromName(name);
        // Has to come before the dereference below: QCOMPARE leaves the test on a mismatch, so an
        // empty optional is not read.
        QCOMPARE(plan.has_value(), found);
        if (found)
            QCOMPARE(*plan, dataPlans().front()); // every row has the same name: the first wins
    }

    void planFor_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("found");
        QTest::newRow("no quota: the 30-day row") << qint64(0) << true;
        QTest::newRow("negative quota counts as none") << qint64(-5) << true;
        // The cast comes before the shift because 10 × 2^30 = 10737418240 does not fit a 32-bit
        // int.
        QTest::newRow("10 GiB: no row has a figure") << (qint64(10) << 30) << false;
        QTest::newRow("1 byte") << qint64(1) << false;
    }
    void planFor()
    {
        QFETCH(qint64, total);
        QFETCH(bool, found);
        Subscription s;
        s.total = total;
        const auto plan = PlanRules::planFor(s);
        QCOMPARE(plan.has_value(), found);
        if (found) {
            QCOMPARE(plan->days, 30);
            QCOMPARE(*plan, dataPlans().front());
        }
    }

    void isPlanSubscription_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("expires");
        QTest::addColumn<bool>("plan");
        // Needs at least two server hosts, and the next lines at least one own domain, in
        // AppConfig.
        const QString own = QStringLiteral("https://") + AppConfig::ownServerHosts().at(1) + "/sub/abc";
        const QString ownSubdomain = QStringLiteral("https://panel.") + AppConfig::ownDomains().first() + "/s";
        // With a domain d.example this would be xd.example: the text ends with the domain, but
        // without a dot before it the host is a different one.
        const QString lookalike = QStringLiteral("https://x") + AppConfig::ownDomains().first() + "/s";
        QTest::newRow("own host") << own << qint64(0) << false << true;
        QTest::newRow("subdomain of the own domain") << ownSubdomain << qint64(0) << false << true;
        QTest::newRow("ends with the domain without a dot") << lookalike << qint64(0) << false << false;
        QTest::newRow("other provider with quota") << "https://p.example/s" << qint64(1) << false << true;
        QTest::newRow("other provider with expiry") << "https://p.example/s" << qint64(0) << true << true;
        QTest::newRow("other provider, nothing") << "https://p.example/s" << qint64(0) << false << false;
        QTest::newRow("URL that does not parse") << "http://[::1" << qint64(0) << false << false;
    }
    void isPlanSubscription()
    {
        QFETCH(QString, url);
        QFETCH(qint64, total);
        QFETCH(bool, expires);
        QFETCH(bool, plan);
        Subscription s;
        s.url = url;
        s.total = total;
        // Otherwise expire keeps its default value, which has to count as no expiry.
        if (expires)
            s.expire = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
        QCOMPARE(PlanRules::isPlanSubscription(s), plan);
    }
};

QTEST_GUILESS_MAIN(TestPlanRules)
#include "tst_plan_rules.moc"
