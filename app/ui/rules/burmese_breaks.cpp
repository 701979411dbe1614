#include "ui/rules/burmese_breaks.h"

namespace {

constexpr char16_t virama = 0x1039;
constexpr char16_t asat = 0x103A;
constexpr char16_t dotBelow = 0x1037;

// Consonants and independent vowels: the letters a syllable starts with.
bool startsSyllable(char16_t c)
{
    return (c >= 0x1000 && c <= 0x1021) || (c >= 0x1023 && c <= 0x102A) || c == 0x103F;
}

bool isBurmese(char16_t c)
{
    return c >= 0x1000 && c <= 0x109F;
}

// Medials that may stand between a consonant and the sign that kills it.
bool isMedial(char16_t c)
{
    return c >= 0x103B && c <= 0x103E;
}

// Whether the letter at `i` is killed or stacked: it closes the syllable before it.
bool closesSyllable(const QString &text, qsizetype i)
{
    qsizetype next = i + 1;
    if (next < text.size() && isMedial(text.at(next).unicode()))
        ++next;
    if (next >= text.size())
        return false;
    const char16_t c = text.at(next).unicode();
    return c == asat || c == virama || (c == dotBelow && next + 1 < text.size() && text.at(next + 1).unicode() == asat);
}

} // namespace

QString BurmeseBreaks::breakable(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (i > 0 && startsSyllable(c)) {
            const char16_t before = text.at(i - 1).unicode();
            if (isBurmese(before) && before != virama && !closesSyllable(text, i))
                out.append(QChar(zeroWidthSpace));
        }
        out.append(text.at(i));
    }
    return out;
}
