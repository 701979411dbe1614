#include "l10n/burmese_syllables.h"

#include <algorithm>

namespace {

constexpr char16_t dotBelow = 0x1037;

bool isConsonant(char16_t c)
{
    // KA to A, and the great SA.
    return (c >= 0x1000 && c <= 0x1021) || c == 0x103F;
}

bool isIndependentVowel(char16_t c)
{
    return c >= 0x1023 && c <= 0x102A;
}

bool isDigit(char16_t c)
{
    return c >= 0x1040 && c <= 0x1049;
}

// Signs written as words of their own: locative, completed, aforementioned, genitive.
bool isStandaloneSign(char16_t c)
{
    return c >= 0x104C && c <= 0x104F;
}

// Medials and the dot below, which may stand between a final consonant and its asat.
bool mayPrecedeAsat(char16_t c)
{
    return (c >= 0x103B && c <= 0x103E) || c == dotBelow;
}

} // namespace

bool BurmeseSyllables::isMyanmar(char16_t c)
{
    return (c >= 0x1000 && c <= 0x109F) || (c >= 0xA9E0 && c <= 0xA9FF) || (c >= 0xAA60 && c <= 0xAA7F);
}

bool BurmeseSyllables::hasMyanmar(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isMyanmar(c.unicode()); });
}

bool BurmeseSyllables::startsSyllable(const QString &text, qsizetype i)
{
    if (i < 0 || i >= text.size())
        return false;
    const char16_t c = text.at(i).unicode();
    const char16_t before = i > 0 ? text.at(i - 1).unicode() : 0;
    if (isDigit(c))
        return !isDigit(before);
    if (isStandaloneSign(c))
        return true;
    if (!isConsonant(c) && !isIndependentVowel(c))
        return false;
    if (before == virama)
        return false;
    // A killed or stacked letter ends the syllable before it.
    qsizetype next = i + 1;
    while (next < text.size() && mayPrecedeAsat(text.at(next).unicode()))
        ++next;
    if (next < text.size()) {
        const char16_t after = text.at(next).unicode();
        if (after == asat || after == virama)
            return false;
    }
    return true;
}

QList<qsizetype> BurmeseSyllables::boundaries(const QString &text)
{
    QList<qsizetype> out;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (isMyanmar(text.at(i - 1).unicode()) && startsSyllable(text, i))
            out.append(i);
    }
    return out;
}

QString BurmeseSyllables::marked(const QString &text, QChar mark)
{
    QString out = text;
    const QList<qsizetype> at = boundaries(text);
    for (auto it = at.crbegin(); it != at.crend(); ++it)
        out.insert(*it, mark);
    return out;
}
