#pragma once

#include <QString>

// Burmese is written without spaces between words, and the toolkit's line breaking has no
// dictionary for it: a long Burmese text wraps wherever the line ends, often inside a syllable
// (a final consonant with its killer sign lands on the next line). Marking each syllable's start
// with a zero-width space gives the wrapping the places a reader expects.
class BurmeseBreaks
{
public:
    BurmeseBreaks() = delete;

    static constexpr char16_t zeroWidthSpace = 0x200B;

    // `text` with a zero-width space before every Burmese syllable that follows another Burmese
    // syllable. A syllable starts at a consonant or an independent vowel, unless that letter is
    // stacked under the one before (after the virama) or is itself killed or stacked (followed,
    // perhaps after a medial, by the killer sign, the virama or the dot below), which ends the
    // syllable before it. Other text is left as it is.
    static QString breakable(const QString &text);
};
