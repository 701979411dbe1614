#pragma once

// The system clipboard's plain text for the screens: QML can write to the clipboard through its
// text controls but has no way to read it.

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class Clipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Clipboard(QObject *parent = nullptr);

    // The clipboard's plain text; empty when it holds none.
    Q_INVOKABLE QString text() const;
    Q_INVOKABLE void setText(const QString &text);
    // Puts the text on the clipboard; whether the clipboard holds it afterwards.
    Q_INVOKABLE bool copy(const QString &text);
};
