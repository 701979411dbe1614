// Where a Burmese text may wrap: between syllables, never inside one (a killed or stacked final
// consonant stays with its syllable), and nothing changes in other scripts.

#include "ui/rules/burmese_breaks.h"

#include <QTest>

namespace {

// The text with "|" where a break is allowed.
QString marked(const QString &text)
{
    // breakable() puts an invisible zero-width space at each allowed break, so the marks are
    // swapped for "|" to make a wrong position readable in a failure message.
    QString out = BurmeseBreaks::breakable(text);
    out.replace(QChar(BurmeseBreaks::zeroWidthSpace), QLatin1Char('|'));
    return out;
}

} // namespace

// Qt Test calls breakable() once for each row that breakable_data() adds and pairs the two by the
// _data suffix, so renaming one without the other leaves the test without its rows.
class TestBurmeseBreaks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void breakable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open syllables with medials and vowel signs")
            << QString::fromUtf8("ကြိုဆိုပါ") << QString::fromUtf8("ကြို|ဆို|ပါ");
        QTest::newRow("a killed final stays with its syllable")
            << QString::fromUtf8("ကြိုဆိုပါသည်") << QString::fromUtf8("ကြို|ဆို|ပါ|သည်");
        QTest::newRow("killed after a medial") << QString::fromUtf8("ကျွန်ုပ်တို့") << QString::fromUtf8("ကျွန်ုပ်|တို့");
        QTest::newRow("a stacked consonant belongs to the syllable before")
            << QString::fromUtf8("မန္တလေး") << QString::fromUtf8("မန္တ|လေး");
        // The leading vowel letter is a syllable of its own both times it occurs, so a line may
        // end right after it; the final syllable, with its medial, vowel signs and killed
        // consonant, stays whole.
        QTest::newRow("the word the wrapping used to cut")
            << QString::fromUtf8("အလိုအလျောက်") << QString::fromUtf8("အ|လို|အ|လျောက်");
        QTest::newRow("after a space or Latin text: no mark")
            << QString::fromUtf8("Premium သို့ ORVIK") << QString::fromUtf8("Premium သို့ ORVIK");
        // The two digits form one unit, and the space after them is already a place to wrap, so
        // the only mark falls inside the following word.
        QTest::newRow("digits stay together") << QString::fromUtf8("၃၀ မိနစ်") << QString::fromUtf8("၃၀ မိ|နစ်");
        QTest::newRow("English unchanged") << "Terms of Service"
                                           << "Terms of Service";
        QTest::newRow("one letter") << QString::fromUtf8("က") << QString::fromUtf8("က");
        QTest::newRow("empty") << QString() << QString();
    }
    void breakable()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The first check proves where the marks are, the second that taking them out gives back
        // the input exactly. A row whose text already held a zero-width space would fail the
        // second check, because remove() takes that one out too.
        QCOMPARE(marked(text), expected);
        // Only marks are added.
        QCOMPARE(BurmeseBreaks::breakable(text).remove(QChar(BurmeseBreaks::zeroWidthSpace)), text);
    }
};

QTEST_APPLESS_MAIN(TestBurmeseBreaks)
#include "tst_burmese_breaks.moc"
