#pragma once

// The legal, about and licences pages' rules and build-time texts as a QML singleton. It only
// converts: the rules are in ui/rules/legal_text.h.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// One paragraph of a long text: its text, and whether it starts with the first-line indent.
struct LegalParagraph
{
    Q_GADGET
    QML_VALUE_TYPE(legalParagraph)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool indented MEMBER indented)

public:
    QString text;
    bool indented = false;

    bool operator==(const LegalParagraph &) const = default;
};

class LegalRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double firstLineIndent READ firstLineIndent CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString channelName READ channelName CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString salesHandle READ salesHandle CONSTANT)

public:
    using QObject::QObject;

    static double firstLineIndent();
    static QString version();
    static QString channelName();
    static QString supportEmail();
    static QString salesHandle();

    Q_INVOKABLE static QString pickLang(const QString &text, bool burmese,
                                        const QString &separator = QStringLiteral("\n\n"));
    Q_INVOKABLE static QString pickHeading(const QString &heading, bool burmese);
    Q_INVOKABLE static QList<LegalParagraph> paragraphs(const QString &text);
    Q_INVOKABLE static double paragraphGap(double fontSize, double lineHeight);
    // The about page's foot line with the year of the machine's clock now.
    Q_INVOKABLE static QString rightsLine(bool burmese);
    Q_INVOKABLE static QString tagline(bool burmese);
};
