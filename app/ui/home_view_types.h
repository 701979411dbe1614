#pragma once

// The home screen as QML reads it: typed values for its parts, one view model over the service
// that changes a property only when what it shows changes, and the lock on the connect controls.
// They only convert: every number and decision is in ui/rules/.

#include "ui/rules/control_lock.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <optional>

class QQmlEngine;
class QJSEngine;
class VpnService;
class VpnServiceQml;

// The kinds the home screen's parts switch on.
class HomeKinds : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Only the kinds are used.")

public:
    enum class Banner { Plan, Free, Key, Add };
    Q_ENUM(Banner)
    enum class ChipIcon { NoChipIcon, PremiumChip, BoltChip };
    Q_ENUM(ChipIcon)
    enum class PillIcon { BoltIcon, SpinnerIcon, PowerIcon };
    Q_ENUM(PillIcon)
};

// The two layouts' sizes for one window size; spans run across the window (y and height unused).
struct HomeLayoutValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeLayout)
    Q_PROPERTY(bool wide MEMBER wide)
    Q_PROPERTY(double sidePadding MEMBER sidePadding)
    Q_PROPERTY(double powerDiameter MEMBER powerDiameter)
    Q_PROPERTY(double cardGap MEMBER cardGap)
    Q_PROPERTY(double topBarHeight MEMBER topBarHeight)
    Q_PROPERTY(double topPadding MEMBER topPadding)
    Q_PROPERTY(double bottomPadding MEMBER bottomPadding)
    Q_PROPERTY(QRectF content MEMBER content)
    Q_PROPERTY(QRectF left MEMBER left)
    Q_PROPERTY(QRectF right MEMBER right)
    // Width 0: the standard full-width message bar.
    Q_PROPERTY(QRectF messageLane MEMBER messageLane)

public:
    bool wide = false;
    double sidePadding = 0;
    double powerDiameter = 0;
    double cardGap = 0;
    double topBarHeight = 0;
    double topPadding = 0;
    double bottomPadding = 0;
    QRectF content;
    QRectF left;
    QRectF right;
    QRectF messageLane;
    bool operator==(const HomeLayoutValue &) const = default;
};

// Each narrow item's entrance delay in ms (-1: none).
struct HomeEntrances
{
    Q_GADGET
    QML_VALUE_TYPE(homeEntrances)
    Q_PROPERTY(int topBar MEMBER topBar)
    Q_PROPERTY(int banner MEMBER banner)
    Q_PROPERTY(int powerButton MEMBER powerButton)
    Q_PROPERTY(int status MEMBER status)
    Q_PROPERTY(int connectPill MEMBER connectPill)
    Q_PROPERTY(int statsCard MEMBER statsCard)
    Q_PROPERTY(int serverCard MEMBER serverCard)

public:
    int topBar = -1;
    int banner = -1;
    int powerButton = -1;
    int status = -1;
    int connectPill = -1;
    int statsCard = -1;
    int serverCard = -1;
    bool operator==(const HomeEntrances &) const = default;
};

// A coloured line of text: the status row.
struct HomeStatusValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeStatus)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString text;
    QColor color;
    bool operator==(const HomeStatusValue &) const = default;
};

struct HomeTimerValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeTimer)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString text MEMBER text)
    // Drawn in alarm red instead of the theme's text colour.
    Q_PROPERTY(bool alarm MEMBER alarm)

public:
    bool shown = true;
    QString text;
    bool alarm = false;
    bool operator==(const HomeTimerValue &) const = default;
};

struct HomeRateValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeRate)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString unit MEMBER unit)

public:
    QString value;
    QString unit;
    bool operator==(const HomeRateValue &) const = default;
};

// The connect pill (and the power button's accessible name).
struct HomePillValue
{
    Q_GADGET
    QML_VALUE_TYPE(homePill)
    // A HomeKinds.PillIcon. Enum-typed members of a value type do not load in compiled
    // bindings on every Qt 6 release, so the kinds travel as their numbers.
    Q_PROPERTY(int icon READ iconKind)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool accentFill MEMBER accentFill)
    Q_PROPERTY(bool enabled MEMBER enabled)
    Q_PROPERTY(double opacity MEMBER opacity)

public:
    int iconKind() const { return int(icon); }
    HomeKinds::PillIcon icon = HomeKinds::PillIcon::BoltIcon;
    QString label;
    bool accentFill = true;
    bool enabled = true;
    double opacity = 1;
    bool operator==(const HomePillValue &) const = default;
};

// The server card's latency after its labels.
struct HomeLatencyValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeLatency)
    Q_PROPERTY(bool shown MEMBER shown)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)

public:
    bool shown = false;
    QString text;
    QColor color;
    bool operator==(const HomeLatencyValue &) const = default;
};

// The statistics card's latency cell.
struct HomeLatencyCellValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeLatencyCell)
    Q_PROPERTY(QString value MEMBER value)
    // Drawn in `failedColor` instead of the text colour.
    Q_PROPERTY(bool failed MEMBER failed)
    Q_PROPERTY(QColor failedColor MEMBER failedColor)

public:
    QString value;
    bool failed = false;
    QColor failedColor;
    bool operator==(const HomeLatencyCellValue &) const = default;
};

// The selected server as its card shows it.
struct HomeServerCardValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeServerCard)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString protocol MEMBER protocol)
    Q_PROPERTY(bool free MEMBER free)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString flag MEMBER flag)
    Q_PROPERTY(bool boughtKey MEMBER boughtKey)

public:
    bool selected = false;
    QString name;
    QString protocol;
    bool free = false;
    QString title;
    QString flag;
    bool boughtKey = false;
    bool operator==(const HomeServerCardValue &) const = default;
};

// The banner over the power button.
struct HomeBannerValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeBanner)
    // A HomeKinds.Banner and a HomeKinds.ChipIcon, as their numbers (see homePill).
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(QString chipTitle MEMBER chipTitle)
    Q_PROPERTY(QColor chipColor MEMBER chipColor)
    Q_PROPERTY(int chipIcon READ chipIconKind)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QColor borderColor MEMBER borderColor)
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QString daysText MEMBER daysText)
    Q_PROPERTY(QColor daysColor MEMBER daysColor)
    Q_PROPERTY(QString figure MEMBER figure)
    Q_PROPERTY(bool figureIsNumber MEMBER figureIsNumber)
    Q_PROPERTY(QColor figureColor MEMBER figureColor)
    Q_PROPERTY(QString quotaText MEMBER quotaText)
    Q_PROPERTY(QString periodText MEMBER periodText)
    Q_PROPERTY(bool hasBar MEMBER hasBar)
    Q_PROPERTY(double barValue MEMBER barValue)
    Q_PROPERTY(QColor barColor MEMBER barColor)
    Q_PROPERTY(bool barAnimated MEMBER barAnimated)
    Q_PROPERTY(QString body MEMBER body)

public:
    int kindValue() const { return int(kind); }
    int chipIconKind() const { return int(chipIcon); }
    HomeKinds::Banner kind = HomeKinds::Banner::Add;
    QString chipTitle;
    QColor chipColor;
    HomeKinds::ChipIcon chipIcon = HomeKinds::ChipIcon::NoChipIcon;
    QColor titleColor;
    QColor borderColor;
    QColor fill;
    QString daysText;
    QColor daysColor;
    QString figure;
    bool figureIsNumber = false;
    QColor figureColor;
    QString quotaText;
    QString periodText;
    bool hasBar = false;
    double barValue = 0;
    QColor barColor;
    bool barAnimated = false;
    QString body;
    bool operator==(const HomeBannerValue &) const = default;
};

// The light band across the plan banner at one moment; points in the card's alignment
// coordinates (−1 to 1).
struct HomeBannerShineValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeBannerShine)
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(QPointF from MEMBER from)
    Q_PROPERTY(QPointF to MEMBER to)
    Q_PROPERTY(double alpha MEMBER alpha)

public:
    bool visible = false;
    QPointF from;
    QPointF to;
    double alpha = 0;
};

// A message bar: a plain one, an error one with a copy action, or the session warning with its
// action that extends the session.
struct HomeBarValue
{
    Q_GADGET
    QML_VALUE_TYPE(homeBar)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString action MEMBER action)
    Q_PROPERTY(bool persistent MEMBER persistent)
    Q_PROPERTY(bool extendsSession MEMBER extendsSession)
    Q_PROPERTY(bool error MEMBER error)
    Q_PROPERTY(QString copyText MEMBER copyText)
    Q_PROPERTY(QString tag MEMBER tag)

public:
    QString text;
    QString action;
    bool persistent = false;
    bool extendsSession = false;
    bool error = false;
    QString copyText;
    QString tag;
    bool operator==(const HomeBarValue &) const = default;
};

// The power button's layers for the connection state.
struct PowerLookValue
{
    Q_GADGET
    QML_VALUE_TYPE(powerLook)
    Q_PROPERTY(QColor ring MEMBER ring)
    Q_PROPERTY(double rippleOpacity MEMBER rippleOpacity)
    Q_PROPERTY(double spinnerOpacity MEMBER spinnerOpacity)
    Q_PROPERTY(double glintOpacity MEMBER glintOpacity)
    Q_PROPERTY(bool glow MEMBER glow)
    Q_PROPERTY(bool logoAlive MEMBER logoAlive)

public:
    QColor ring;
    double rippleOpacity = 0;
    double spinnerOpacity = 0;
    double glintOpacity = 0;
    bool glow = false;
    bool logoAlive = false;
    bool operator==(const PowerLookValue &) const = default;
};

struct PowerGeometryValue
{
    Q_GADGET
    QML_VALUE_TYPE(powerGeometry)
    Q_PROPERTY(double square MEMBER square)
    Q_PROPERTY(double arcs MEMBER arcs)
    Q_PROPERTY(double logo MEMBER logo)
    Q_PROPERTY(double rippleInner MEMBER rippleInner)
    Q_PROPERTY(double rippleOuter MEMBER rippleOuter)

public:
    double square = 0;
    double arcs = 0;
    double logo = 0;
    double rippleInner = 0;
    double rippleOuter = 0;
};

// The home screen over the service as `VpnService` shows it to the screens. Each property
// notifies only when its value changes; the service notifies every second while connected, and
// then only the timer and the rates change. Sizes that depend on the window are functions of it.
class HomeScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(HomeEntrances entrances READ entrances CONSTANT)
    Q_PROPERTY(QColor alarmRed READ alarmRed CONSTANT)
    Q_PROPERTY(QColor noticeRed READ noticeRed CONSTANT)
    Q_PROPERTY(int statusChangeMs READ statusChangeMs CONSTANT)
    Q_PROPERTY(int freeNoticeFadeMs READ freeNoticeFadeMs CONSTANT)
    Q_PROPERTY(int pillFillMs READ pillFillMs CONSTANT)
    Q_PROPERTY(int pillContentMs READ pillContentMs CONSTANT)
    Q_PROPERTY(int bannerBarMs READ bannerBarMs CONSTANT)
    Q_PROPERTY(int bannerShineMs READ bannerShineMs CONSTANT)
    Q_PROPERTY(double marqueeGap READ marqueeGap CONSTANT)

    Q_PROPERTY(QColor freeLabel READ freeLabel NOTIFY freeLabelChanged)
    // What lies behind the free notice: the middle of the screen's background gradient.
    Q_PROPERTY(QColor noticeEdge READ noticeEdge NOTIFY noticeEdgeChanged)
    Q_PROPERTY(bool freeSelected READ freeSelected NOTIFY freeSelectedChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY connectedChanged)
    Q_PROPERTY(HomeStatusValue status READ status NOTIFY statusChanged)
    Q_PROPERTY(HomeTimerValue timer READ timer NOTIFY timerChanged)
    Q_PROPERTY(HomeRateValue download READ download NOTIFY downloadChanged)
    Q_PROPERTY(HomeRateValue upload READ upload NOTIFY uploadChanged)
    // The pill with the controls free, and while the controls are locked.
    Q_PROPERTY(HomePillValue pill READ pill NOTIFY pillChanged)
    Q_PROPERTY(HomePillValue lockedPill READ lockedPill NOTIFY pillChanged)
    Q_PROPERTY(bool freeNoticeShown READ freeNoticeShown NOTIFY freeNoticeShownChanged)
    Q_PROPERTY(HomeServerCardValue serverCard READ serverCard NOTIFY serverCardChanged)
    Q_PROPERTY(HomeLatencyValue serverLatency READ serverLatency NOTIFY serverLatencyChanged)
    Q_PROPERTY(HomeLatencyCellValue latencyCell READ latencyCell NOTIFY latencyCellChanged)
    // A live latency test of the connection runs; its last result (null: none; -1: failed).
    Q_PROPERTY(bool liveTesting READ liveTesting NOTIFY liveTestChanged)
    Q_PROPERTY(QVariant livePing READ livePing NOTIFY liveTestChanged)
    Q_PROPERTY(bool liveTestAllowed READ liveTestAllowed NOTIFY liveTestAllowedChanged)
    Q_PROPERTY(HomeBannerValue banner READ banner NOTIFY bannerChanged)
    Q_PROPERTY(PowerLookValue powerLook READ powerLook NOTIFY powerLookChanged)
    // The bar about a server that does not answer while connected; an empty text when there is
    // none (a bar with its tag on screen is then taken away).
    Q_PROPERTY(HomeBarValue tunnelBar READ tunnelBar NOTIFY tunnelBarChanged)

public:
    explicit HomeScreen(VpnServiceQml *service, QObject *parent = nullptr);
    static HomeScreen *create(QQmlEngine *engine, QJSEngine *);

    static HomeEntrances entrances();
    static QColor alarmRed();
    static QColor noticeRed();
    static int statusChangeMs();
    static int freeNoticeFadeMs();
    static int pillFillMs();
    static int pillContentMs();
    static int bannerBarMs();
    static int bannerShineMs();
    static double marqueeGap();

    QColor freeLabel() const { return _freeLabel; }
    QColor noticeEdge() const { return _noticeEdge; }
    bool freeSelected() const { return _freeSelected; }
    bool connected() const { return _connected; }
    HomeStatusValue status() const { return _status; }
    HomeTimerValue timer() const { return _timer; }
    HomeRateValue download() const { return _download; }
    HomeRateValue upload() const { return _upload; }
    HomePillValue pill() const { return _pill; }
    HomePillValue lockedPill() const { return _lockedPill; }
    bool freeNoticeShown() const { return _freeNoticeShown; }
    HomeServerCardValue serverCard() const { return _serverCard; }
    HomeLatencyValue serverLatency() const { return _serverLatency; }
    HomeLatencyCellValue latencyCell() const { return _latencyCell; }
    bool liveTesting() const { return _liveTesting; }
    QVariant livePing() const { return _livePing ? QVariant(*_livePing) : QVariant(); }
    bool liveTestAllowed() const { return _liveTestAllowed; }
    HomeBannerValue banner() const { return _banner; }
    PowerLookValue powerLook() const { return _powerLook; }
    HomeBarValue tunnelBar() const { return _tunnelBar; }

    // The layouts for a window this large (inside its safe area).
    Q_INVOKABLE static HomeLayoutValue layout(double width, double height, bool freeSelected);
    // The narrow column's power button diameter when everything else in the column (but its two
    // flexible gaps) takes `others`: small enough for the column to fit the window.
    Q_INVOKABLE static double narrowPowerDiameter(double width, double height, bool freeSelected, double others);
    // Each flexible gap of the narrow column, for a window this high whose items and paddings
    // take `fixed`.
    Q_INVOKABLE static double flexGap(double height, double fixed);
    // The toggle's warning for the selected server's plan ("Expired", "Out of data" or "").
    Q_INVOKABLE QString planWarning() const;
    Q_INVOKABLE static HomeBannerShineValue bannerShine(double t, bool dark);
    // The free banner's line distance in `language` for a font of this line spacing.
    Q_INVOKABLE static double bannerLineStep(double naturalSpacing, const QString &language);
    Q_INVOKABLE static int marqueePeriodMs(double textWidth);
    Q_INVOKABLE static int marqueeCopies(double stripWidth, double textWidth);
    // How far the marquee's text may reach above and below its strip.
    Q_INVOKABLE static double marqueeOverhang(double textHeight, double stripHeight);
    Q_INVOKABLE static PowerGeometryValue powerGeometry(double diameter);
    Q_INVOKABLE static double logoScale(bool connected, double breath);

    // Measures the connection's latency now, unless the rules refuse it.
    Q_INVOKABLE void testLivePing();
    // A toggle forgets the last live result.
    Q_INVOKABLE void forgetLivePing();

Q_SIGNALS:
    void freeLabelChanged();
    void noticeEdgeChanged();
    void freeSelectedChanged();
    void connectedChanged();
    void statusChanged();
    void timerChanged();
    void downloadChanged();
    void uploadChanged();
    void pillChanged();
    void freeNoticeShownChanged();
    void serverCardChanged();
    void serverLatencyChanged();
    void latencyCellChanged();
    void liveTestChanged();
    void liveTestAllowedChanged();
    void bannerChanged();
    void powerLookChanged();
    void tunnelBarChanged();
    // A bar to show now, for something the service did by itself (the session warning, a
    // connection it ended); each one replaces the one before.
    void barRaised(const HomeBarValue &bar);

private:
    VpnService *_service() const;
    void _refresh();
    void _onSessionWarning();
    void _onDisconnected(int reason);
    void _setLive(bool testing, std::optional<int> ping);

    QPointer<VpnServiceQml> _adapter;
    QColor _freeLabel;
    QColor _noticeEdge;
    bool _freeSelected = false;
    bool _connected = false;
    HomeStatusValue _status;
    HomeTimerValue _timer;
    HomeRateValue _download;
    HomeRateValue _upload;
    HomePillValue _pill;
    HomePillValue _lockedPill;
    bool _freeNoticeShown = false;
    HomeServerCardValue _serverCard;
    HomeLatencyValue _serverLatency;
    HomeLatencyCellValue _latencyCell;
    bool _liveTesting = false;
    std::optional<int> _livePing;
    bool _liveTestAllowed = false;
    HomeBannerValue _banner;
    PowerLookValue _powerLook;
    HomeBarValue _tunnelBar;
};

// The home screen's lock on its connect controls, on the system clock. `locked` turns false on
// time by itself. Setting `state` observes the service's state: a change to connected or to
// disconnected is told by its signal.
class HomeControlLock : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY changed)

public:
    explicit HomeControlLock(QObject *parent = nullptr);

    int state() const { return int(_state); }
    void setState(int state);
    bool locked() const;

    // A press of a connect control: false while locked; otherwise locks for 1500 ms.
    Q_INVOKABLE bool press();

Q_SIGNALS:
    void stateChanged();
    void changed();
    void nowConnected();
    void nowDisconnected();

private:
    void _schedule();

    VpnState _state = VpnState::disconnected;
    bool _observed = false;
    ControlLock _lock;
    QTimer _recheck;
};
