// The home screen's plan banner: which banner shows, what the plan, key and free banners say,
// the quota bar's value and colour, the days text and the shine.

#include "installed_texts.h"
#include "rules_samples.h"
#include "store/usage_store.h"
#include "test_store.h"
#include "ui/rules/banner_rules.h"

#include <QTest>

using Kind = BannerRules::Kind;

namespace {

// Checks what the banner holds, not how it is drawn: the rules get the time, palette and number
// formats as arguments, so a fixed clock and formats that spell out their input make each expected
// text exact. One set of installed English texts is shared by the slots from initTestCase to
// cleanupTestCase. Plan banners are built from a Subscription, key banners from a server's name
// plus its counted usage or directly from a DataPlan, and the free banner from a language. The
// table slots feed the slot of the same name row by row, mostly at the values where a colour or
// text changes.
constexpr qint64 GiB = 1024LL * 1024 * 1024;
// The only clock in these tests: expiry dates are counted from it and the rules are handed it, so
// results do not depend on the day of the run.
const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));

// Formats that show which number or date they were given.
const BannerRules::Formats formats{
    [](qint64 bytes) { return QStringLiteral("gb(%1)").arg(bytes); },
    [](const QDate &date) { return QStringLiteral("date(%1)").arg(date.toString(Qt::ISODate)); },
};

// A total of 0 means no quota. An empty expiresInDays leaves expire unset, and a negative one puts
// it in the past, which makes an expired plan.
Subscription subscription(const QString &name, qint64 total, qint64 used, std::optional<int> expiresInDays)
{
    Subscription s;
    s.id = QStringLiteral("s1");
    s.name = name;
    s.url = QStringLiteral("https://sub.example.org/x");
    s.total = total;
    s.download = used;
    if (expiresInDays)
        s.expire = now.addDays(*expiresInDays);
    return s;
}

// Written out here and not taken from the palette, because the same red is expected in both light
// and dark.
const QColor warningRed(0xFF, 0x5A, 0x5F);

} // namespace

class TestBannerRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledTexts> _texts;

private Q_SLOTS:
    void initTestCase()
    {
        // Chip titles, period and days texts are compared in English, so the texts must be in
        // place before the first slot runs.
        _texts = std::make_unique<InstalledTexts>();
        QVERIFY(_texts->ok());
    }
    void cleanupTestCase() { _texts.reset(); }

    // The rows fix the order of precedence: a plan wins over whatever is selected, then the
    // selected server decides between free and key, and the add card is what remains.
    void choice_data()
    {
        QTest::addColumn<bool>("plan");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("kind");
        QTest::newRow("plan and free server: the plan") << true << "free" << int(Kind::plan);
        QTest::newRow("plan, nothing selected") << true << "" << int(Kind::plan);
        QTest::newRow("free server") << false << "free" << int(Kind::free);
        QTest::newRow("key on an own server") << false << "key" << int(Kind::key);
        // The server's name alone turns an own server from key into free.
        QTest::newRow("free by name on an own server") << false << "ownFree" << int(Kind::free);
        QTest::newRow("other provider: add card") << false << "other" << int(Kind::add);
        QTest::newRow("nothing: add card") << false << "" << int(Kind::add);
    }
    void choice()
    {
        QFETCH(bool, plan);
        QFETCH(QString, selected);
        QFETCH(int, kind);
        // Quota and expiry play no part in these rows; what matters is whether choose() gets a
        // plan at all.
        const Subscription s = subscription("Plan", 0, 0, 30);
        std::optional<VpnConfig> config;
        if (selected == "free")
            config = samples::freeServer();
        else if (selected == "key")
            config = samples::keyServer();
        else if (selected == "ownFree")
            config = samples::keyServer("Singapore Free 2");
        else if (selected == "other")
            config = samples::otherServer();
        // Null stands for no plan or no selected server. Both pointers lead to locals that live
        // through the call.
        QCOMPARE(int(BannerRules::choose(plan ? &s : nullptr, config ? &*config : nullptr)), kind);
    }

    // With a total of 0 the 5 GiB already used must not show anywhere: the figure is the infinity
    // sign and there is no bar.
    void unlimitedPlan()
    {
        for (bool dark : {true, false}) {
            const OrvikPalette palette = OrvikPalette::of(dark);
            const BannerRules::Banner b =
                BannerRules::planBanner(subscription("Anything", 0, 5 * GiB, std::nullopt), now, palette, formats);
            QCOMPARE(b.chipTitle, QStringLiteral("PREMIUM")); // the 30-day plan
            QCOMPARE(b.chipColor, BannerRules::gold(dark));
            QCOMPARE(b.titleColor, BannerRules::gold(dark));
            QCOMPARE(int(b.chipIcon), int(BannerRules::ChipIcon::premium));
            QCOMPARE(b.figure, QString::fromUtf8("∞"));
            QVERIFY(!b.figureIsNumber);
            QCOMPARE(b.quotaText, QStringLiteral("Unlimited"));
            // A plan without an expiry date has not begun its period, so there is no end date and
            // no days text.
            QCOMPARE(b.periodText, QStringLiteral("Starts on first connect"));
            QVERIFY(b.daysText.isEmpty());
            QVERIFY(!b.hasBar);
        }
        // The loop compares the banner with gold() itself and would pass for any colour, so the
        // two values are pinned here.
        QCOMPARE(BannerRules::gold(true), QColor(0xFF, 0xD6, 0x6B));
        QCOMPARE(BannerRules::gold(false), QColor(0xE0, 0xA1, 0x00));
    }

    void quotaPlan()
    {
        const OrvikPalette palette = OrvikPalette::of(true);
        const Subscription s = subscription("My Provider", 10 * GiB, 9 * GiB, 20);
        const BannerRules::Banner b = BannerRules::planBanner(s, now, palette, formats);
        // A total that matches no known plan falls back to the provider's own name in capitals.
        QCOMPARE(b.chipTitle, QStringLiteral("MY PROVIDER")); // no plan of 10 GB in the table
        QCOMPARE(b.chipColor, palette.accent);
        QCOMPARE(b.titleColor, palette.text);
        QCOMPARE(int(b.chipIcon), int(BannerRules::ChipIcon::bolt));
        // The figure is what is left, not what is used: 10 − 9 = 1 GiB.
        QCOMPARE(b.figure, QStringLiteral("gb(%1)").arg(GiB));
        QVERIFY(b.figureIsNumber);
        QCOMPARE(b.quotaText, QStringLiteral("/ gb(%1) GB").arg(10 * GiB));
        // 1 March plus 20 days.
        QCOMPARE(b.periodText, QStringLiteral("Ends  date(2026-03-21)"));
        QCOMPARE(b.daysText, QStringLiteral("20 days left"));
        QCOMPARE(b.daysColor, palette.subText);
        QVERIFY(b.hasBar);
        QVERIFY(b.barAnimated);
        // The bar also shows the part left, 1 of 10 GiB, so it shrinks as data is used.
        QVERIFY(qFuzzyCompare(b.barValue, 0.1));
        QCOMPARE(b.barColor, palette.money); // exactly 90 % used
    }

    // The value column is the share left; the warning column covers both a quota nearly used and
    // an expired plan.
    void quotaBar_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<int>("expiresInDays");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("warning");
        // Multiplying before dividing keeps this exact in 64-bit integers: 10200547328 bytes used,
        // 5 % left.
        QTest::newRow("9.5 of 10 GB: red at 5 %") << 10 * GiB * 95 / 100 << 30 << 0.05 << true;
        QTest::newRow("exactly 90 %: money") << 9 * GiB << 30 << 0.1 << false;
        // One byte in 10 GiB moves the bar by about 9e-11, below the test's tolerance, so the
        // value still reads 0.1 while the warning flips.
        QTest::newRow("a byte over 90 %") << 9 * GiB + 1 << 30 << 0.1 << true;
        QTest::newRow("half used") << 5 * GiB << 30 << 0.5 << false;
        QTest::newRow("used up") << 10 * GiB << 30 << 0.0 << true;
        // 10 − 12 is negative; the bar stops at 0.
        QTest::newRow("over the quota") << 12 * GiB << 30 << 0.0 << true;
        // Expiry alone turns the bar red, and its length still tells the 90 % left.
        QTest::newRow("expired, little used") << 1 * GiB << -1 << 0.9 << true;
    }
    void quotaBar()
    {
        QFETCH(qint64, used);
        QFETCH(int, expiresInDays);
        QFETCH(double, value);
        QFETCH(bool, warning);
        const OrvikPalette palette = OrvikPalette::of(false);
        const Subscription s = subscription("P", 10 * GiB, used, expiresInDays);
        const BannerRules::Banner b = BannerRules::planBanner(s, now, palette, formats);
        // An absolute tolerance, because a relative one such as qFuzzyCompare is of no use against
        // the rows that expect 0.0.
        QVERIFY2(std::abs(b.barValue - value) < 1e-9, qPrintable(QString::number(b.barValue)));
        QCOMPARE(BannerRules::quotaBarWarning(s, now), warning);
        QCOMPARE(b.barColor, warning ? warningRed : palette.money);
    }

    // The optional column lets a row say "no expiry", which is not the same as 0 days.
    void days_data()
    {
        QTest::addColumn<std::optional<int>>("expiresInDays");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        QTest::newRow("no expiry") << std::optional<int>() << false << "" << false;
        QTest::newRow("4 days: plain") << std::optional(4) << true << "4 days left" << false;
        // The warning starts at 3 days; 4 is the last plain value.
        QTest::newRow("3 days: red") << std::optional(3) << true << "3 days left" << true;
        // There is no singular form: the number is put into the same text.
        QTest::newRow("1 day") << std::optional(1) << true << "1 days left" << true;
        // A past date gives a word, never a negative count.
        QTest::newRow("expired") << std::optional(-2) << true << "Expired" << true;
    }
    void days()
    {
        QFETCH(std::optional<int>, expiresInDays);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        // No quota here, so any red comes from the days alone.
        const Subscription s = subscription("P", 0, 0, expiresInDays);
        const BannerRules::Days d = BannerRules::days(s, now);
        QCOMPARE(d.shown, shown);
        QCOMPARE(d.text, text);
        QCOMPARE(d.warning, warning);
        const OrvikPalette palette = OrvikPalette::of(true);
        const BannerRules::Banner b = BannerRules::planBanner(s, now, palette, formats);
        QCOMPARE(b.daysText, text);
        // Without a days text its colour means nothing and is not checked.
        if (shown)
            QCOMPARE(b.daysColor, warning ? warningRed : palette.subText);
    }

    // Keys on the service's own servers, with the usage counted per period.
    void keyWithoutPlan()
    {
        // Declared before the UsageStore that points into it, so that it is destroyed after it.
        TestStore store;
        UsageStore usage(store.store.get());
        const OrvikPalette palette = OrvikPalette::of(true);
        // This name matches no plan, so the banner shows the service's own title and no period.
        const BannerRules::Banner b =
            BannerRules::keyBanner(samples::keyServer("Tokyo key"), usage, now, palette, formats);
        QCOMPARE(b.kind, Kind::key);
        QCOMPARE(b.chipTitle, QStringLiteral("ORVIK VPN"));
        QCOMPARE(b.chipColor, palette.accent);
        QCOMPARE(b.figure, QString::fromUtf8("∞"));
        QCOMPARE(b.quotaText, QStringLiteral("Unlimited"));
        QVERIFY(b.periodText.isEmpty());
        QVERIFY(!b.hasBar);
    }

    void keyPeriod()
    {
        TestStore store;
        UsageStore usage(store.store.get());
        const OrvikPalette palette = OrvikPalette::of(false);
        const VpnConfig key = samples::keyServer("Premium 30 days");
        BannerRules::Banner b = BannerRules::keyBanner(key, usage, now, palette, formats);
        // Nothing has been counted for this key yet, so its period has not started.
        QCOMPARE(b.periodText, QStringLiteral("Starts on first connect"));
        QCOMPARE(b.chipTitle, QStringLiteral("PREMIUM"));
        // "Unlimited" holds no number: unlimited, gold, no quota.
        QCOMPARE(b.chipColor, BannerRules::gold(false));
        QCOMPARE(int(b.chipIcon), int(BannerRules::ChipIcon::premium));
        QCOMPARE(b.figure, QString::fromUtf8("∞"));
        QVERIFY(!b.hasBar);

        // The first counted use starts the period: 1 March + 30 days = 31 March. The banner is
        // then asked two days later to show that the end hangs on that first use and not on the
        // time of asking.
        usage.add(key.id, 1000, now);
        b = BannerRules::keyBanner(key, usage, now.addDays(2), palette, formats);
        QCOMPARE(b.periodText, QStringLiteral("Ends  date(2026-03-31)"));
        // Months in the name: 3 × 30 days from the start.
        b = BannerRules::keyBanner(samples::keyServer("Premium 3 Months"), usage, now, palette, formats);
        // 90 days from 1 March is 30 May, where three calendar months would give 1 June. Usage was
        // added only under key.id, so this date relies on keyServer giving both names the same id.
        QCOMPARE(b.periodText, QStringLiteral("Ends  date(2026-05-30)"));
    }

    void keyQuota_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("quota");
        QTest::addColumn<double>("bar");
        QTest::addColumn<bool>("low");
        // 50 − 10 = 40 GiB left, and 40 / 50 = 0.8 on the bar.
        QTest::newRow("50 GB, 10 used") << "50 GB" << 10 * GiB << QString("gb(%1)").arg(40 * GiB) << "/ 50 GB" << 0.8
                                        << false;
        QTest::newRow("50 GB, exactly 90 %")
            << "50 GB" << 45 * GiB << QString("gb(%1)").arg(5 * GiB) << "/ 50 GB" << 0.1 << false;
        // 4 / 50 = 0.08 left. As with a plan, the warning needs more than 90 % used; the row
        // above, at exactly 90 %, has none.
        QTest::newRow("50 GB, over 90 %")
            << "50 GB" << 46 * GiB << QString("gb(%1)").arg(4 * GiB) << "/ 50 GB" << 0.08 << true;
        // Both the figure and the bar stop at zero instead of going negative.
        QTest::newRow("50 GB, over the quota") << "50 GB" << 60 * GiB << "gb(0)"
                                               << "/ 50 GB" << 0.0 << true;
        // Only the label is rounded, 1.5 to "2"; the figure and the bar still work with the exact
        // 1.5 GiB.
        QTest::newRow("1.5 GB: no decimals")
            << "1.5 GB" << 0LL << QString("gb(%1)").arg(GiB * 3 / 2) << "/ 2 GB" << 1.0 << false;
        // A zero quota must not be divided by: it counts as used up, with an empty bar and the
        // warning, and not as unlimited.
        QTest::newRow("0 GB: used up") << "0 GB" << 0LL << "gb(0)"
                                       << "/ 0 GB" << 0.0 << true;
    }
    void keyQuota()
    {
        QFETCH(QString, data);
        QFETCH(qint64, used);
        QFETCH(QString, figure);
        QFETCH(QString, quota);
        QFETCH(double, bar);
        QFETCH(bool, low);
        const OrvikPalette palette = OrvikPalette::of(true);
        const DataPlan plan{"Premium", data, 30, "1 Ks", 1, false};
        // Takes the plan and the used bytes directly, so these rows need no store and no server
        // name.
        const BannerRules::Banner b = BannerRules::keyBannerOf(plan, 30, used, now, palette, formats);
        QCOMPARE(b.chipColor, palette.accent); // a number: not unlimited
        QCOMPARE(b.figure, figure);
        QVERIFY(b.figureIsNumber);
        QCOMPARE(b.quotaText, quota);
        QVERIFY(b.hasBar);
        // Unlike the subscription's bar in quotaPlan, a key's bar does not animate.
        QVERIFY(!b.barAnimated);
        QVERIFY2(std::abs(b.barValue - bar) < 1e-9, qPrintable(QString::number(b.barValue)));
        QCOMPARE(b.barColor, low ? warningRed : palette.money);
        // For a key the figure turns red together with the bar.
        QCOMPARE(b.figureColor, low ? warningRed : palette.text);
    }

    void quotaOf_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<std::optional<qint64>>("bytes");
        QTest::newRow("whole") << "50 GB" << std::optional<qint64>(50 * GiB);
        QTest::newRow("decimal") << "1.5GB" << std::optional<qint64>(GiB * 3 / 2);
        QTest::newRow("first number counts") << "10 GB / 30 days" << std::optional<qint64>(10 * GiB);
        // No number gives an empty optional, which the banners treat as unlimited. It must stay
        // distinct from a quota of 0.
        QTest::newRow("none") << "Unlimited" << std::optional<qint64>();
        // Digits and dots that do not form one valid number give no quota at all, rather than a
        // guess such as 1.2.
        QTest::newRow("not a number") << "v1.2.3" << std::optional<qint64>();
    }
    void quotaOf()
    {
        QFETCH(QString, data);
        QFETCH(std::optional<qint64>, bytes);
        QCOMPARE(BannerRules::quotaOf(data), bytes);
    }

    void freeBanner()
    {
        const OrvikPalette dark = OrvikPalette::of(true);
        BannerRules::Banner b = BannerRules::freeBanner("en", dark);
        QCOMPARE(b.kind, Kind::free);
        QCOMPARE(b.chipTitle, QStringLiteral("FREE SERVER"));
        QCOMPARE(b.chipColor, dark.accent);
        QCOMPARE(int(b.chipIcon), int(BannerRules::ChipIcon::none));
        // 0.40 × 255 = 102.
        QCOMPARE(b.borderColor.rgba(), qRgba(0xFF, 0xD6, 0x6B, 102)); // gold at 0.40
        QCOMPARE(b.body, QStringLiteral("30 minutes per connection. It disconnects automatically when the time ends. "
                                        "Upgrade to Premium for unlimited data."));
        // The body follows the language passed in, not the installed texts, which are English
        // throughout this class.
        b = BannerRules::freeBanner("my", OrvikPalette::of(false));
        QCOMPARE(b.body, QString::fromUtf8("ချိတ်ဆက်မှုတစ်ကြိမ်လျှင် ၃၀ မိနစ်။ အချိန်ကုန်လျှင် အလိုအလျောက် "
                                           "ပြတ်ပါမည်။ ဒေတာအကန့်အသတ်မရှိ အသုံးပြုရန် Premium သို့ အဆင့်မြှင့်ပါ။"));
        QCOMPARE(b.borderColor.rgba(), qRgba(0xE0, 0xA1, 0x00, 102));
    }

    // The free banner's text lines: 1.4 × 12.5 px apart in English whatever the font's own
    // spacing; in Burmese never closer than the font's spacing.
    void bodyLineStep_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("natural");
        QTest::addColumn<double>("step");
        // 1.4 × 12.5 = 17.5, although the font itself would do with 17.
        QTest::newRow("English, a Latin font") << "en" << 17.0 << 17.5;
        QTest::newRow("English, a tall font") << "en" << 29.0 << 17.5;
        // Burmese takes the larger of the two: 29 against 17.5. The next row has 15 against 17.5,
        // so there the fixed step wins.
        QTest::newRow("Burmese, its font's own spacing") << "my" << 29.0 << 29.0;
        QTest::newRow("Burmese, a compact font: 1.4 × size") << "my" << 15.0 << 17.5;
        QTest::newRow("another language is drawn as English") << "de" << 29.0 << 17.5;
    }
    void bodyLineStep()
    {
        QFETCH(QString, language);
        QFETCH(double, natural);
        QFETCH(double, step);
        QCOMPARE(BannerRules::bodyLineStep(language, natural), step);
    }

    void frame()
    {
        // Alpha is compared as an 8-bit value, so the expected fraction is rounded the same way:
        // 0.045 × 255 = 11.475 gives 11, and 0.07 × 255 = 17.85 in the next line gives 18.
        QCOMPARE(BannerRules::fill(true).rgba(), qRgba(255, 255, 255, qRound(0.045 * 255)));
        QCOMPARE(BannerRules::fill(false).rgba(), qRgba(0x2F, 0x8C, 0xFF, qRound(0.07 * 255)));
        QCOMPARE(BannerRules::border(true).rgba(), qRgba(255, 255, 255, qRound(0.10 * 255)));
        QCOMPARE(BannerRules::border(false).rgba(), qRgba(0x2F, 0x8C, 0xFF, qRound(0.20 * 255)));
    }

    // x is the band's centre, going evenly from −1.6 to 1.6 while t goes from 0 to 0.45: x = 3.2 ×
    // t / 0.45 − 1.6.
    void shine_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<double>("x");
        QTest::newRow("loop start: off the left") << 0.0 << true << -1.6;
        // Half of the visible time: 3.2 × 0.5 − 1.6 = 0.
        QTest::newRow("centre") << 0.225 << true << 0.0;
        QTest::newRow("nearly across") << 0.4 << true << 3.2 * (0.4 / 0.45) - 1.6;
        // The end is exclusive: at exactly 0.45 the band is already hidden. The x in the hidden
        // rows is a filler that is not compared.
        QTest::newRow("45 %: gone") << 0.45 << false << 0.0;
        QTest::newRow("rest of the loop") << 0.9 << false << 0.0;
    }
    void shine()
    {
        QFETCH(double, t);
        QFETCH(bool, visible);
        QFETCH(double, x);
        const BannerRules::Shine s = BannerRules::shine(t, true);
        QCOMPARE(s.visible, visible);
        if (!visible)
            return;
        // The gradient reaches 0.5 to each side of the centre. At t = 0 it runs from −2.1 to −1.1,
        // and with y going from −1 to 1 the band lies at a slant.
        QVERIFY(std::abs(s.from.x() - (x - 0.5)) < 1e-9);
        QVERIFY(std::abs(s.to.x() - (x + 0.5)) < 1e-9);
        QCOMPARE(s.from.y(), -1.0);
        QCOMPARE(s.to.y(), 1.0);
        QCOMPARE(s.alpha, 0.10);
        // The second argument changes only the strength checked here, 0.10 for true and 0.55 for
        // false.
        QCOMPARE(BannerRules::shine(t, false).alpha, 0.55);
        // The band shows for the first 1620 ms of each 3600 ms loop.
        QCOMPARE(BannerRules::shinePeriodMs * 0.45, 1620.0);
    }
};

// Runs under a QCoreApplication, so no display is needed; the colours compared above are plain
// values.
QTEST_GUILESS_MAIN(TestBannerRules)
#include "tst_banner_rules.moc"
