#pragma once

// The home screen's rules as QML types: a singleton with the home, banner, marquee and
// power-button rules, and the home screen's control lock. They only convert: every
// number and decision is in ui/rules/.

#include "ui/rules/control_lock.h"

#include <QColor>
#include <QObject>
#include <QTimer>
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

    // Home screen, from the service's current state and selection.
    // {wide, sidePadding, powerDiameter, cardGap, topBarHeight, topPadding, bottomPadding (of the
    // narrow column), and the wide layout's spans
    // {x, width} content, left, right and messageLane (width 0: the standard full-width bar)}
    Q_INVOKABLE QVariantMap homeLayout(double width, double height) const;
    // Each flexible gap of the narrow column, for a screen this high whose items and paddings
    // take `fixed`.
    Q_INVOKABLE double homeFlexGap(double height, double fixed) const;
    // {name: delay ms}, -1 for items without an entrance.
    Q_INVOKABLE int entranceDelay(const QString &item) const;
    // The home screen's fixed colours and change times: {alarmRed, noticeRed, freeLabel, statusChangeMs,
    // freeNoticeFadeMs, pillFillMs, pillContentMs, bannerBarMs, bannerShineMs, marqueeGap}.
    Q_INVOKABLE QVariantMap homeStyle() const;
    // {text, color}
    Q_INVOKABLE QVariantMap status() const;
    // {shown, text, alarm}
    Q_INVOKABLE QVariantMap timer() const;
    // {value, unit} of the download (true) or upload rate.
    Q_INVOKABLE QVariantMap rate(bool download) const;
    // {icon: "bolt"|"spinner"|"power", label, accentFill, enabled, opacity}
    Q_INVOKABLE QVariantMap pill(bool locked) const;
    // {shown, text, color} of a stored latency (null: never tested).
    Q_INVOKABLE QVariantMap latencyCard(const QVariant &ping) const;
    // The latency cell's value; `livePing` null when no live result.
    Q_INVOKABLE QString latencyCell(bool testing, const QVariant &livePing) const;
    // The latency cell's value colour: the failed colour, or `normal`.
    Q_INVOKABLE QColor latencyCellColor(bool testing, const QColor &normal) const;
    Q_INVOKABLE bool liveTestAllowed(bool testing) const;
    Q_INVOKABLE bool freeNoticeShown() const;
    // {title, flag, boughtKey}; `nameFlag`: the first flag in the selected server's name.
    Q_INVOKABLE QVariantMap serverCard(const QString &nameFlag) const;
    // The toggle's warning for the selected server's plan ("Expired", "Out of data" or "").
    Q_INVOKABLE QString planWarning() const;
    // The bars one notification shows, in order: [{text, action, persistent, extendsSession, error,
    // copyText, tag}]. `reason` as VpnService.takeDisconnectReason names it.
    Q_INVOKABLE QVariantList notificationBars(bool sessionWarning, bool nowDisconnected, const QString &reason) const;
    // The error bar about a server that does not answer while connected, as notificationBars
    // describes a bar; {} when there is none (a bar with its tag on screen is then taken away).
    Q_INVOKABLE QVariantMap tunnelBar() const;

    // The plan banner for the service's active subscription and selection: {kind: "plan"|"free"|
    // "key"|"add", chipTitle, chipColor, chipIcon: ""|"premium"|"bolt", titleColor, borderColor,
    // fill, daysText, daysColor, figure, figureIsNumber, figureColor, quotaText, periodText, hasBar,
    // barValue, barColor, barAnimated, body}
    Q_INVOKABLE QVariantMap banner() const;
    // {visible, from: point, to: point, alpha}
    Q_INVOKABLE QVariantMap bannerShine(double t) const;

    Q_INVOKABLE int marqueePeriodMs(double textWidth) const;
    Q_INVOKABLE int marqueeCopies(double stripWidth, double textWidth) const;
    // How far the text may reach above and below the strip.
    Q_INVOKABLE double marqueeOverhang(double textHeight, double stripHeight) const;
    // The free banner's line distance in the current language for a font of this line spacing.
    Q_INVOKABLE double bannerLineStep(double naturalSpacing) const;

    // Power button: {ring, rippleOpacity, spinnerOpacity, glintOpacity, glow, logoAlive}
    Q_INVOKABLE QVariantMap powerLook() const;
    // {square, arcs, logo, rippleInner, rippleOuter}
    Q_INVOKABLE QVariantMap powerGeometry(double diameter) const;
    // {radius, opacity}
    Q_INVOKABLE QVariantMap ripple(int index, double p, double width, double innerRadius) const;
    // {visible, left, width, height, angle, grow}
    Q_INVOKABLE QVariantMap reflection(double p, double width, double height) const;
    Q_INVOKABLE double logoScale(double breath) const;

Q_SIGNALS:
    void changed();

private:
    VpnService *_service() const;
    void _bump();

    QPointer<VpnServiceQml> _adapter;
    int _revision = 0;
};

// The home screen's lock on its connect controls, on the system clock. `locked` turns false on
// time by itself.
class HomeControlLock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)

public:
    explicit HomeControlLock(QObject *parent = nullptr);

    int state() const { return int(_state); }
    void setState(int state);
    bool locked() const;

    // A press of a connect control: false while locked; otherwise locks for 1500 ms.
    Q_INVOKABLE bool press();
    // A notification of the service: {changed, nowConnected, nowDisconnected}.
    Q_INVOKABLE QVariantMap observe(int state);

Q_SIGNALS:
    void changed();

private:
    void _schedule();

    VpnState _state = VpnState::disconnected;
    ControlLock _lock;
    QTimer _recheck;
};
