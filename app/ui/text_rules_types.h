#pragma once

// Line breaking and line metrics of the client's texts as a QML singleton. It only converts: the
// rules are in l10n/paragraph_layout.h.

#include <QFont>
#include <QObject>
#include <QtQml/qqml.h>

class TextRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `text` with a line separator wherever it wraps at `width` in `font`: between Burmese
    // syllables, at spaces, and where other scripts allow.
    Q_INVOKABLE static QString wrapped(const QString &text, const QFont &font, qreal width);
    // Baseline to baseline for a line height of `factor` times the font size, at least the
    // font's own ascent and descent.
    Q_INVOKABLE static qreal linePitch(const QFont &font, qreal factor);
    // Letter spacing for a line of spaced-out capitals: none when it has Burmese.
    Q_INVOKABLE static qreal capsLetterSpacing(qreal spacing, const QString &text);
};
