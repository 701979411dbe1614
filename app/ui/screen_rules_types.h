#pragma once

// The first screens' rules as QML types: a singleton with the splash and add-server rules. They
// only convert: every number and decision is in ui/rules/.

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QPointer>

class QQmlEngine;
class QJSEngine;
class VpnService;
class VpnServiceQml;

class ScreenRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Changes with the language, the theme's colours and every notification of the service:
    // bindings that call the functions below read it so that they are evaluated again. The read
    // must be used (`ScreenRules.revision >= 0 ? f() : fallback`): compiled bindings drop a bare
    // `ScreenRules.revision;` statement, and with it the dependency.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    // Over the service as `service` shows it to the screens.
    explicit ScreenRules(VpnServiceQml *service, QObject *parent = nullptr);
    // Over the engine's VpnService singleton.
    static ScreenRules *create(QQmlEngine *engine, QJSEngine *);

    int revision() const { return _revision; }

    // Splash screen. Timings: introMs, loopMs, exitMs, minimumMs, handOverMs, consentFadeMs,
    // consentSlideMs; with the consent panel's consentSlideFrom and the glow's glowLargest.
    Q_INVOKABLE QVariantMap splashTimings() const;
    Q_INVOKABLE QStringList letters(const QString &word) const;
    // {opacity, dropPx, blur}
    Q_INVOKABLE QVariantMap letter(int index, int count, double intro) const;
    // {stops, colors}: the welcome word's sheen.
    Q_INVOKABLE QVariantMap sheen(double intro, double loop) const;
    // {color, glowDiameter, glowOpacity, hairlineWidth, subtitleOpacity, subtitleDropPx,
    //  taglineOpacity, exitRisePx, exitOpacity, dotsOpacity, dots: [three opacities]}
    Q_INVOKABLE QVariantMap splashFrame(double intro, double loop, double exit, bool consentShown) const;
    // The tagline for the current language.
    Q_INVOKABLE QString splashTagline() const;
    // The letter spacing of a spaced-out line under the welcome word in the current language.
    Q_INVOKABLE double splashLetterSpacing(double spacing) const;
    // {scale, wrap}: how the consent line fits the width.
    Q_INVOKABLE QVariantMap consentLine(double naturalWidth, double availableWidth) const;
    // "wait", "goHome" or "showConsent".
    Q_INVOKABLE QString splashNext(bool startupDone, bool minimumElapsed, bool termsAccepted) const;

    // Add-server sheet.
    Q_INVOKABLE QString subscriptionPrefill() const;
    // "nothing", "subscriptionUrl" or "links".
    Q_INVOKABLE QString importKind(const QString &text) const;
    Q_INVOKABLE QString clipboardError(const QString &clipboardText) const;
    // A paste into the link field: "field" (the field pastes it), "import" (imported at once,
    // never drawn) or "tooLarge".
    Q_INVOKABLE QString pasteKind(const QString &clipboardText) const;
    Q_INVOKABLE QString importTooLargeText() const;
    // The link field's text after an edit (a scheme after the subscription pre-fill replaces it).
    Q_INVOKABLE QString linkFieldText(const QString &text) const;
    // From the result map of VpnService.importText: {close, toastTitle, toastDetail, error}.
    Q_INVOKABLE QVariantMap importOutcome(const QVariantMap &result) const;

Q_SIGNALS:
    void changed();

private:
    VpnService *_service() const;
    void _bump();

    QPointer<VpnServiceQml> _adapter;
    int _revision = 0;
};
