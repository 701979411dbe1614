#pragma once

#include <QList>
#include <QString>

// Burmese is written without spaces between words; a line may end between any two syllables, never
// inside one. A syllable is an initial consonant or independent vowel with what hangs on it:
// medials, vowel signs, tone marks, a final consonant killed by the asat (U+103A) and a consonant
// stacked under it after the virama (U+1039). Kinzi (NGA, asat, virama) closes the syllable before
// the consonant it sits on, and that consonant, being stacked, starts nothing.
class BurmeseSyllables
{
public:
    BurmeseSyllables() = delete;

    static constexpr char16_t virama = 0x1039;
    static constexpr char16_t asat = 0x103A;

    // Letters of the Myanmar blocks (the main block and its two extensions).
    static bool isMyanmar(char16_t c);
    // Whether `text` has any letter or sign of the Myanmar blocks.
    static bool hasMyanmar(const QString &text);
    // Whether a Burmese syllable starts at `i`: `text[i]` is a consonant, an independent vowel,
    // a sign that stands alone or the first of a run of digits, and neither stacked under the
    // letter before it nor killed or stacked itself.
    static bool startsSyllable(const QString &text, qsizetype i);
    // The positions inside `text` (0 and its length excluded) where a Burmese syllable starts
    // right after another Burmese letter.
    static QList<qsizetype> boundaries(const QString &text);
    // `text` with `mark` at every boundary, for reading and for tests.
    static QString marked(const QString &text, QChar mark = QLatin1Char('|'));
};
