// Flag emoji found in server names and turned into country codes.

#include "core/flags.h"

#include <QTest>

namespace {

// A regional indicator for a capital letter, as UTF-16 (a surrogate pair).
QString indicator(char letter)
{
    const char32_t point = 0x1F1E6 + char32_t(letter - 'A');
    return QString::fromUcs4(&point, 1);
}

QString flag(const char *code)
{
    return indicator(code[0]) + indicator(code[1]);
}

} // namespace

class TestFlags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extractFlagEmoji_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flag");
        QTest::newRow("flag then city") << flag("DE") + QStringLiteral(" Frankfurt") << flag("DE");
        QTest::newRow("no flag") << QStringLiteral("Frankfurt 01") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("flag inside the name")
            << QStringLiteral("Fast ") + flag("JP") + QStringLiteral(" Tokyo") << flag("JP");
        QTest::newRow("three indicators: the first two")
            << indicator('S') + indicator('G') + indicator('B') << flag("SG");
        QTest::newRow("first of two flags") << flag("US") + flag("GB") << flag("US");
        QTest::newRow("lone indicator") << indicator('S') + QStringLiteral(" Singapore") << QString();
        QTest::newRow("indicators split by a space")
            << indicator('S') + QStringLiteral(" ") + indicator('G') << QString();
        QTest::newRow("lone indicator, then a flag") << indicator('X') + QStringLiteral("-") + flag("NL") << flag("NL");
        // Other emoji outside the BMP are surrogate pairs too and must not shift the walk.
        QTest::newRow("after another emoji") << QStringLiteral("\U0001F680") + flag("FI") << flag("FI");
        // A low surrogate of one indicator next to the high surrogate of another is not a pair.
        QTest::newRow("unpaired surrogates") << QString(QChar(0xDDF8)) + QString(QChar(0xD83C)) << QString();
    }
    void extractFlagEmoji()
    {
        QFETCH(QString, text);
        QFETCH(QString, flag);
        QCOMPARE(Flags::extractFlagEmoji(text), flag);
    }

    void flagCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("Singapore") << QStringLiteral("\U0001F1F8\U0001F1EC") << "SG";
        QTest::newRow("A and Z are the range ends") << flag("AZ") << "AZ";
        QTest::newRow("flag followed by text") << flag("DE") + QStringLiteral(" Berlin") << "DE";
        QTest::newRow("text before the flag") << QStringLiteral("x") + flag("DE") << QString();
        QTest::newRow("one indicator only") << indicator('S') << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("plain letters") << QStringLiteral("SG") << QString();
        // The code points just outside the range: U+1F1E5 and U+1F200.
        QTest::newRow("below the range") << QStringLiteral("\U0001F1E5\U0001F1E6") << QString();
        QTest::newRow("above the range") << QStringLiteral("\U0001F1E6\U0001F200") << QString();
    }
    void flagCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(Flags::flagCode(text), code);
    }
};

QTEST_GUILESS_MAIN(TestFlags)
#include "tst_flags.moc"
