// Every Burmese text of the client, laid out at the widths it gets on screen in a 420 and a
// 1280 wide window, ends its lines only between syllables and keeps each line within the width;
// justified lines reach the right edge; hard line breaks stay.

#include "l10n/burmese_syllables.h"
#include "l10n/paragraph_layout.h"

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

QString sourceFile(const QString &relative)
{
    QFile file(QStringLiteral(ORVIK_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool hasBurmese(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return BurmeseSyllables::isMyanmar(c.unicode()); });
}

// The Burmese translations and every Burmese string literal of the pages and rules.
QStringList clientTexts()
{
    QStringList out;
    const QString ts = sourceFile(QStringLiteral("app/l10n/orvikvpn_my.ts"));
    static const QRegularExpression translation(QStringLiteral("<translation>([^<]*)</translation>"));
    for (const auto &match : translation.globalMatch(ts)) {
        QString text = match.captured(1);
        text.replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        if (hasBurmese(text))
            out.append(text);
    }
    QStringList sources;
    for (const QString &dir : {QStringLiteral("app/pages"), QStringLiteral("app/components"),
                               QStringLiteral("app/ui/rules"), QStringLiteral("app/core")}) {
        QDirIterator it(QStringLiteral(ORVIK_SOURCE_DIR "/") + dir, {QStringLiteral("*.qml"), QStringLiteral("*.cpp")});
        while (it.hasNext())
            sources.append(it.next().mid(qsizetype(sizeof(ORVIK_SOURCE_DIR))));
    }
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    for (const QString &name : sources) {
        for (const auto &match : literal.globalMatch(sourceFile(name))) {
            QString text = match.captured(1);
            text.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\\""), QLatin1String("\""));
            if (hasBurmese(text))
                out.append(text);
        }
    }
    return out;
}

bool isMyanmarMark(QChar c)
{
    return BurmeseSyllables::isMyanmar(c.unicode()) && c.isMark();
}

// Whether a line that starts at `i` cuts a Burmese syllable: it starts with a sign that belongs
// to the letter before, with a letter stacked under the one before, with a killed final, or
// inside a number.
bool cutsSyllable(const QString &text, qsizetype i)
{
    const QChar c = text.at(i);
    if (isMyanmarMark(c))
        return true;
    const char16_t before = text.at(i - 1).unicode();
    if (!BurmeseSyllables::isMyanmar(before) || !BurmeseSyllables::isMyanmar(c.unicode()))
        return false;
    if (before == BurmeseSyllables::virama)
        return true;
    if (QChar(before).isDigit() && c.isDigit())
        return true;
    qsizetype next = i + 1;
    while (next < text.size() && isMyanmarMark(text.at(next)) && text.at(next) != QChar(BurmeseSyllables::asat) &&
           text.at(next) != QChar(BurmeseSyllables::virama) && text.at(next).unicode() != 0x1031)
        ++next;
    return next < text.size() &&
           (text.at(next) == QChar(BurmeseSyllables::asat) || text.at(next) == QChar(BurmeseSyllables::virama));
}

QFont burmeseFont(int size, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Noto Sans Myanmar"));
    font.setPixelSize(size);
    font.setWeight(weight);
    return font;
}

} // namespace

class TestParagraphLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyBurmeseTextBreaksBetweenSyllables_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("indent");
        // Legal and about bodies: the card's inner width in a 420 and a 1280 wide window, with the
        // first-line indent; headings and labels in bold at the same widths; short labels beside a
        // control or an icon.
        QTest::newRow("body, 420") << 14 << int(QFont::Normal) << 372.0 << 28.0;
        QTest::newRow("body, 1280") << 14 << int(QFont::Normal) << 592.0 << 28.0;
        QTest::newRow("heading, 420") << 15 << int(QFont::Bold) << 372.0 << 0.0;
        QTest::newRow("heading, 1280") << 15 << int(QFont::Bold) << 592.0 << 0.0;
        QTest::newRow("label beside a control, 420") << 15 << int(QFont::Normal) << 250.0 << 0.0;
        QTest::newRow("small print, 420") << 12 << int(QFont::Normal) << 340.0 << 0.0;
    }
    void everyBurmeseTextBreaksBetweenSyllables()
    {
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(double, width);
        QFETCH(double, indent);
        const QStringList texts = clientTexts();
        // The translations and the legal, about and licences pages at the least.
        QVERIFY2(texts.size() > 150, qPrintable(QString::number(texts.size())));
        const QFont font = burmeseFont(size, QFont::Weight(weight));
        int wrapped = 0;
        for (const QString &text : texts) {
            ParagraphLayout layout(text, font);
            layout.layout(width, indent);
            const auto &lines = layout.lines();
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const auto &line = lines.at(n);
                const qreal available = width - (n == 0 ? indent : 0);
                if (n > 0 && line.start > 0 && text.at(line.start - 1) != QLatin1Char('\n')) {
                    ++wrapped;
                    QVERIFY2(!cutsSyllable(text, line.start),
                             qPrintable(text.mid(std::max<qsizetype>(0, line.start - 8), 8) + QStringLiteral(" | ") +
                                        text.mid(line.start, 8)));
                }
                QVERIFY2(line.width <= available + 0.01, qPrintable(text.mid(line.start, line.end - line.start)));
            }
        }
        // The long texts do wrap at these widths.
        QVERIFY2(wrapped > 20, qPrintable(QString::number(wrapped)));
    }

    void linesKeepEveryCharacter()
    {
        const QString text = QStringLiteral("ဤစည်းမျဉ်းများကို သင်၏ အသုံးပြုသူအကောင့်၏ လုံခြုံ၍ ORVIK VPN ကို "
                                            "အသုံးပြုခြင်းဖြင့် သဘောတူပါသည်။\nနောက်တစ်ကြောင်း");
        ParagraphLayout layout(text, burmeseFont(14));
        layout.layout(120);
        QString joined;
        for (const auto &line : layout.lines())
            joined += text.mid(line.start, line.end - line.start);
        QString expected = text;
        expected.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        QCOMPARE(joined.remove(QLatin1Char(' ')), expected);
        // The hard break ends a line, which is a paragraph's last.
        const auto hard = std::find_if(layout.lines().cbegin(), layout.lines().cend(),
                                       [&](const auto &line) { return text.at(line.end) == QLatin1Char('\n'); });
        QVERIFY(hard != layout.lines().cend());
        QVERIFY(hard->paragraphEnd);
        QVERIFY(layout.lines().last().paragraphEnd);
    }

    void wrappedMarksTheLineEnds()
    {
        const QString text = QStringLiteral("ဆာဗာ / ကီး ထည့်ရန် ရှင်းလင်းခွဲခြင်း");
        const QFont font = burmeseFont(15);
        const QString wrapped = ParagraphLayout::wrapped(text, font, 90);
        const QStringList lines = wrapped.split(QChar::LineSeparator);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
        // Wide enough: left as it is.
        QCOMPARE(ParagraphLayout::wrapped(text, font, 2000), text);
    }

    void overlongUnitStaysWholeOrCutsLatin()
    {
        // A syllable wider than the line stays whole; a Latin word that breaks nowhere is cut.
        ParagraphLayout burmese(QStringLiteral("ခြင်း"), burmeseFont(14));
        burmese.layout(5);
        QCOMPARE(burmese.lines().size(), 1);
        QFont latin(QStringLiteral("Noto Sans"));
        latin.setPixelSize(14);
        ParagraphLayout link(QStringLiteral("https://example.org/a/very/long/path"), latin);
        link.layout(60);
        QVERIFY(link.lines().size() > 2);
        for (const auto &line : link.lines())
            QVERIFY(line.end > line.start);
    }

    void justification_data()
    {
        QTest::addColumn<QString>("text");
        // Burmese widens between its syllables, English at its spaces.
        QTest::newRow("Burmese") << QStringLiteral("ကျွန်ုပ်တို့၏ ဆာဗာများပေါ်တွင် သင်၏ ဒေတာကို မှတ်တမ်းမတင်ပါ။ ");
        QTest::newRow("English") << QStringLiteral("We keep no record of the sites you visit at all, none.");
    }
    void justification()
    {
        QFETCH(QString, text);
        const qreal width = 200;
        QFont font = burmeseFont(14);
        ParagraphLayout layout(text, font);
        layout.layout(width);
        QVERIFY(layout.lines().size() > 1);
        const auto &first = layout.lines().first();
        const auto points = layout.justification(first, width);
        QVERIFY(!points.isEmpty());
        qreal added = 0;
        for (const auto &point : points) {
            QVERIFY(point.first > first.start && point.first < first.end);
            added += point.second;
        }
        QCOMPARE(first.width + added, width);
        QVERIFY(layout.justification(layout.lines().last(), width).isEmpty());
    }

    void justificationPrefersSpaces()
    {
        // A little room goes to the spaces only; much room fills the spaces to half the font
        // size, and the rest goes between syllables.
        const QString text = QStringLiteral("ဆာဗာများ ပေါ်တွင် သင်၏ ဒေတာ ကို မှတ်တမ်းမတင်ပါ။ နောက်ထပ်စာကြောင်း");
        const QFont font = burmeseFont(14);
        ParagraphLayout layout(text, font);
        layout.layout(10000);
        auto line = layout.lines().first();
        line.paragraphEnd = false;
        const auto isSpaceAt = [&](qsizetype i) { return text.at(i - 1) == QLatin1Char(' '); };
        for (const qreal extra : {8.0, 200.0}) {
            qreal atSpaces = 0;
            qreal between = 0;
            for (const auto &point : layout.justification(line, line.width + extra))
                (isSpaceAt(point.first) ? atSpaces : between) += point.second;
            QCOMPARE(atSpaces + between, extra);
            if (extra < 10)
                QCOMPARE(between, 0.0);
            else
                QVERIFY(atSpaces <= text.count(QLatin1Char(' ')) * 0.5 * 14 + 0.01 && between > 0);
        }
    }

    void drawsInsideItsLines()
    {
        // Something is drawn, and nothing beyond the lines' height.
        const QString text = QStringLiteral("ရှင်းလင်းခွဲခြင်း နိုင်သည်။ အတွက် ရက်");
        const QFont font = burmeseFont(14);
        ParagraphLayout layout(text, font);
        layout.layout(100);
        const qreal pitch = ParagraphLayout::linePitch(font, 1.6);
        const int height = int(std::ceil(layout.lines().size() * pitch));
        QImage image(120, height + 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            layout.draw(&painter, {0, 0}, pitch, Qt::AlignJustify);
        }
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) == 0)
                    continue;
                ++inked;
                QVERIFY2(y < height, qPrintable(QString::number(y)));
            }
        }
        QVERIFY(inked > 100);
    }
};

QTEST_MAIN(TestParagraphLayout)
#include "tst_paragraph_layout.moc"
