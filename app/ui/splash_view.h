#pragma once

// The splash screen's view models: its fixed timings, the state of its intro as the page draws
// it, and the consent line. They only convert: the numbers and decisions are SplashRules'.

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqml.h>

// The splash screen's fixed times and sizes, also for the root view's hand-over.
class SplashTimings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int introMs READ introMs CONSTANT FINAL)
    Q_PROPERTY(int loopMs READ loopMs CONSTANT FINAL)
    Q_PROPERTY(int exitMs READ exitMs CONSTANT FINAL)
    Q_PROPERTY(int minimumMs READ minimumMs CONSTANT FINAL)
    Q_PROPERTY(int handOverMs READ handOverMs CONSTANT FINAL)
    Q_PROPERTY(int consentFadeMs READ consentFadeMs CONSTANT FINAL)
    Q_PROPERTY(int consentSlideMs READ consentSlideMs CONSTANT FINAL)
    // The consent panel starts this share of its own height below its place.
    Q_PROPERTY(qreal consentSlideFrom READ consentSlideFrom CONSTANT FINAL)
    // The glow is painted once at this diameter and scaled down while it breathes.
    Q_PROPERTY(qreal glowLargest READ glowLargest CONSTANT FINAL)

public:
    using QObject::QObject;

    static int introMs();
    static int loopMs();
    static int exitMs();
    static int minimumMs();
    static int handOverMs();
    static int consentFadeMs();
    static int consentSlideMs();
    static qreal consentSlideFrom();
    static qreal glowLargest();
};

// One letter of the welcome word at a moment of the intro.
struct SplashLetter
{
    Q_GADGET
    QML_VALUE_TYPE(splashLetter)
    Q_PROPERTY(qreal opacity MEMBER opacity FINAL)
    // How far below its place it is drawn.
    Q_PROPERTY(qreal dropPx MEMBER dropPx FINAL)
    // The blur's deviation; the letter is drawn as a blurred shadow above a small value.
    Q_PROPERTY(qreal blur MEMBER blur FINAL)

public:
    qreal opacity = 0;
    qreal dropPx = 0;
    qreal blur = 0;
};

// The intro as the splash page draws it, from the page's animation progress (`intro`, `loop`,
// `exit`, each 0 to 1), whether the consent panel shows and the welcome word. Each group of
// outputs notifies only when its inputs (or the theme or language it depends on) change.
class SplashView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal intro READ intro WRITE setIntro NOTIFY introChanged FINAL)
    Q_PROPERTY(qreal loop READ loop WRITE setLoop NOTIFY loopChanged FINAL)
    Q_PROPERTY(qreal exit READ exit WRITE setExit NOTIFY exitChanged FINAL)
    Q_PROPERTY(bool consentShown READ consentShown WRITE setConsentShown NOTIFY consentShownChanged FINAL)
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY wordChanged FINAL)

    // The user-perceived characters of `word`, drawn one by one.
    Q_PROPERTY(QStringList letters READ letters NOTIFY wordChanged FINAL)
    // The screen's own colour: white on dark, blue on light.
    Q_PROPERTY(QColor color READ color NOTIFY themeChanged FINAL)
    Q_PROPERTY(qreal glowDiameter READ glowDiameter NOTIFY loopChanged FINAL)
    Q_PROPERTY(qreal glowOpacity READ glowOpacity NOTIFY glowOpacityChanged FINAL)
    Q_PROPERTY(qreal hairlineWidth READ hairlineWidth NOTIFY introChanged FINAL)
    Q_PROPERTY(qreal subtitleOpacity READ subtitleOpacity NOTIFY introChanged FINAL)
    Q_PROPERTY(qreal subtitleDropPx READ subtitleDropPx NOTIFY introChanged FINAL)
    Q_PROPERTY(qreal taglineOpacity READ taglineOpacity NOTIFY introChanged FINAL)
    Q_PROPERTY(qreal exitRisePx READ exitRisePx NOTIFY exitChanged FINAL)
    Q_PROPERTY(qreal exitOpacity READ exitOpacity NOTIFY exitChanged FINAL)
    Q_PROPERTY(qreal dotsOpacity READ dotsOpacity NOTIFY dotsOpacityChanged FINAL)
    // The three loading dots' opacities.
    Q_PROPERTY(QList<qreal> dots READ dots NOTIFY loopChanged FINAL)
    // The welcome word's sheen: gradient stops and the colour at each.
    Q_PROPERTY(QList<qreal> sheenStops READ sheenStops NOTIFY sheenChanged FINAL)
    Q_PROPERTY(QList<QColor> sheenColors READ sheenColors NOTIFY themeChanged FINAL)
    // The colour of a letter still blurred: the sheen's last.
    Q_PROPERTY(QColor blurColor READ blurColor NOTIFY themeChanged FINAL)
    // The tagline and the spaced-out lines' letter spacing in the current language.
    Q_PROPERTY(QString tagline READ tagline NOTIFY languageChanged FINAL)
    Q_PROPERTY(qreal subtitleLetterSpacing READ subtitleLetterSpacing NOTIFY languageChanged FINAL)
    Q_PROPERTY(qreal taglineLetterSpacing READ taglineLetterSpacing NOTIFY languageChanged FINAL)

public:
    // What the screen does once start-up and the minimum time are both over.
    enum class Next { Wait, GoHome, ShowConsent };
    Q_ENUM(Next)

    explicit SplashView(QObject *parent = nullptr);

    qreal intro() const { return _intro; }
    void setIntro(qreal intro);
    qreal loop() const { return _loop; }
    void setLoop(qreal loop);
    qreal exit() const { return _exit; }
    void setExit(qreal exit);
    bool consentShown() const { return _consentShown; }
    void setConsentShown(bool shown);
    QString word() const { return _word; }
    void setWord(const QString &word);

    QStringList letters() const { return _letters; }
    QColor color() const;
    qreal glowDiameter() const;
    qreal glowOpacity() const;
    qreal hairlineWidth() const;
    qreal subtitleOpacity() const;
    qreal subtitleDropPx() const;
    qreal taglineOpacity() const;
    qreal exitRisePx() const;
    qreal exitOpacity() const;
    qreal dotsOpacity() const;
    QList<qreal> dots() const;
    QList<qreal> sheenStops() const;
    QList<QColor> sheenColors() const;
    QColor blurColor() const;
    QString tagline() const;
    qreal subtitleLetterSpacing() const;
    qreal taglineLetterSpacing() const;

    // Letter `index` of `count` at the intro's progress `intro`.
    Q_INVOKABLE SplashLetter letter(int index, int count, qreal intro) const;
    Q_INVOKABLE SplashView::Next next(bool startupDone, bool minimumElapsed, bool termsAccepted) const;

Q_SIGNALS:
    void introChanged();
    void loopChanged();
    void exitChanged();
    void consentShownChanged();
    void wordChanged();
    void themeChanged();
    void glowOpacityChanged();
    void dotsOpacityChanged();
    void sheenChanged();
    void languageChanged();

private:
    qreal _intro = 0;
    qreal _loop = 0;
    qreal _exit = 0;
    bool _consentShown = false;
    QString _word;
    QStringList _letters;
};

// The consent line under the splash screen: "I agree to the <terms> and <privacy>" as rich text,
// the two links in `linkColor`, semi-bold and underlined. It is shrunk to the width rather than
// wrapped, unless it would become too small to read: then it is broken into lines here, only
// between Burmese syllables, at spaces and where other scripts allow, with the links measured in
// their own weight. The toolkit's own wrapping cuts Burmese syllables anywhere, so the text item
// shows the lines as given and never wraps them itself.
class ConsentLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The line's font: family and size.
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY inputChanged FINAL)
    Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputChanged FINAL)
    // The link that has the keyboard focus (Link.Terms or Link.Privacy), or -1; it is drawn on a
    // tint of the link colour.
    Q_PROPERTY(int focusedLink READ focusedLink WRITE setFocusedLink NOTIFY inputChanged FINAL)

    Q_PROPERTY(QString html READ html NOTIFY changed FINAL)
    // The line's width on one line.
    Q_PROPERTY(qreal naturalWidth READ naturalWidth NOTIFY changed FINAL)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed FINAL)
    Q_PROPERTY(bool wrap READ wrap NOTIFY changed FINAL)
    // The width the lines take: the natural width, or the available width when wrapped.
    Q_PROPERTY(qreal textWidth READ textWidth NOTIFY changed FINAL)
    // The lines as plain text, for checks.
    Q_PROPERTY(QStringList lineTexts READ lineTexts NOTIFY changed FINAL)
    // Each link's text and its target as the rich text names it, by Link.
    Q_PROPERTY(QStringList linkTexts READ linkTexts NOTIFY changed FINAL)
    Q_PROPERTY(QStringList hrefs READ hrefs CONSTANT FINAL)

public:
    enum Link { Terms, Privacy };
    Q_ENUM(Link)
    static constexpr int linkCount = 2;

    explicit ConsentLine(QObject *parent = nullptr);

    QFont font() const { return _font; }
    void setFont(const QFont &font);
    QColor linkColor() const { return _linkColor; }
    void setLinkColor(const QColor &color);
    qreal availableWidth() const { return _available; }
    void setAvailableWidth(qreal width);
    int focusedLink() const { return _focused; }
    void setFocusedLink(int link);

    QString html() const { return _html; }
    qreal naturalWidth() const { return _natural; }
    qreal scale() const { return _scale; }
    bool wrap() const { return _wrap; }
    qreal textWidth() const { return _wrap ? _available : _natural; }
    QStringList lineTexts() const;

    QStringList linkTexts() const;
    static QStringList hrefs();

    // The line's parts in reading order: plain text, a link, plain text, a link, plain text.
    struct Part
    {
        QString text;
        int link = -1;
    };
    // Where a line of `parts` set in `font` (links semi-bold) ends at `width`: the positions in
    // the parts' joined text where the next line starts. Only between Burmese syllables, at
    // spaces and where other scripts allow; a piece wider than the width stays whole.
    static QList<qsizetype> breaks(const QList<Part> &parts, const QFont &font, qreal width);
    // The natural width of the parts on one line.
    static qreal measure(const QList<Part> &parts, const QFont &font);

Q_SIGNALS:
    void inputChanged();
    void changed();

private:
    void _update();
    QList<Part> _parts() const;
    static QString _href(int link);
    static QString _linkText(int link);
    // A part's escaped text in its markup: a link's colour, weight, underline and focus tint.
    QString _markup(int link, const QString &escaped) const;

    QFont _font;
    QColor _linkColor;
    qreal _available = 0;
    int _focused = -1;
    QString _html;
    QString _plain;
    QList<qsizetype> _breaks;
    qreal _natural = 0;
    qreal _scale = 1;
    bool _wrap = false;
};
