/*
 * Turns the VPN service's state, the palette and the language into ready-made values for the home
 * screen. A change in any of these runs HomeScreen::_refresh, which recomputes the cached values
 * through the rules classes and signals those that differ. Session warnings and disconnects take
 * another path and are raised as one-off message bars. The live latency test runs as a coroutine
 * and feeds its result back through _setLive into the same refresh. HomeControlLock stands apart:
 * it is fed the connection state and presses, and uses a timer to announce when its lock may have
 * changed.
 */
#include "home_view_types.h"

#include "core/app_config.h"
#include "core/flags.h"
#include "core/fmt.h"
#include "core/tasks.h"
#include "l10n/localizer.h"
#include "service/vpn_service.h"
#include "ui/bridge/vpn_service_qml.h"
#include "ui/rules/banner_rules.h"
#include "ui/rules/home_layout.h"
#include "ui/rules/home_messages.h"
#include "ui/rules/home_status.h"
#include "ui/rules/latency_display.h"
#include "ui/rules/marquee_rules.h"
#include "ui/rules/power_button_rules.h"
#include "ui/view/orvik_colors.h"

#include <QQmlEngine>

namespace {

// Built once and handed out by reference, so callers may keep the reference for as long as the
// process runs.
const BannerRules::Formats &formats()
{
    static const BannerRules::Formats f{[](qint64 bytes) { return Fmt::gb(bytes); },
                                        [](const QDate &date) { return Fmt::date(date); }};
    return f;
}

const OrvikPalette &palette()
{
    return OrvikColors::instance().current();
}

// The colour halfway between the first two of a gradient's colours, opaque.
QColor middle(const QList<QColor> &gradient)
{
    // With one colour that colour is the result, and with an empty list value(0) gives an invalid
    // QColor instead of reading out of range.
    if (gradient.size() < 2)
        return gradient.value(0);
    const QColor &a = gradient[0];
    const QColor &b = gradient[1];
    // Each channel is averaged on its own: reds of 0.2 and 0.6 give 0.4. The alpha is fixed at 1,
    // whatever the two colours carry.
    return QColor::fromRgbF((a.redF() + b.redF()) / 2, (a.greenF() + b.greenF()) / 2, (a.blueF() + b.blueF()) / 2, 1);
}

// Carries a horizontal range in a rectangle: only x and width mean anything, y and height stay 0.
QRectF span(HomeLayout::Span s)
{
    return {s.x, 0, s.width, 0};
}

HomeBarValue barValue(const HomeMessages::Bar &bar)
{
    return {bar.text, bar.action, bar.persistent, bar.extendsSession, bar.error, bar.copyText, bar.tag};
}

// Health counts only while connected, so a silent reading left over in another state does not
// colour the status or the latency cell.
bool serverSilent(const VpnService *service)
{
    return service && service->state() == VpnState::connected && service->tunnelHealth() == TunnelWatch::Health::silent;
}

HomePillValue pillValue(VpnState state, bool locked)
{
    const HomeStatus::Pill p = HomeStatus::pill(state, locked);
    HomeKinds::PillIcon icon = HomeKinds::PillIcon::BoltIcon;
    switch (p.icon) {
    case HomeStatus::PillIcon::spinner:
        icon = HomeKinds::PillIcon::SpinnerIcon;
        break;
    case HomeStatus::PillIcon::power:
        icon = HomeKinds::PillIcon::PowerIcon;
        break;
    case HomeStatus::PillIcon::bolt:
        break;
    }
    return {icon, p.label, p.accentFill, p.enabled, p.opacity};
}

HomeKinds::Banner bannerKind(BannerRules::Kind kind)
{
    switch (kind) {
    case BannerRules::Kind::plan:
        return HomeKinds::Banner::Plan;
    case BannerRules::Kind::free:
        return HomeKinds::Banner::Free;
    case BannerRules::Kind::key:
        return HomeKinds::Banner::Key;
    case BannerRules::Kind::add:
        break;
    }
    // Reached by add and by a value outside the enum, so that each path returns something.
    return HomeKinds::Banner::Add;
}

HomeKinds::ChipIcon chipIcon(BannerRules::ChipIcon icon)
{
    switch (icon) {
    case BannerRules::ChipIcon::premium:
        return HomeKinds::ChipIcon::PremiumChip;
    case BannerRules::ChipIcon::bolt:
        return HomeKinds::ChipIcon::BoltChip;
    case BannerRules::ChipIcon::none:
        break;
    }
    return HomeKinds::ChipIcon::NoChipIcon;
}

HomeBannerValue bannerValue(VpnService *service)
{
    if (!service)
        return {};
    const SubscriptionPtr active = service->activeSubscription();
    const ConfigPtr selected = service->selected();
    const QDateTime now = QDateTime::currentDateTime();
    BannerRules::Banner b;
    // The plan case dereferences the active subscription and the key case the selected server, so
    // choose() must return those kinds only when the matching pointer is set.
    switch (BannerRules::choose(active.get(), selected.get())) {
    case BannerRules::Kind::plan:
        b = BannerRules::planBanner(*active, now, palette(), formats());
        break;
    case BannerRules::Kind::free:
        b = BannerRules::freeBanner(Localizer::instance().language(), palette());
        break;
    case BannerRules::Kind::key:
        b = BannerRules::keyBanner(*selected, service->usage(), now, palette(), formats());
        break;
    case BannerRules::Kind::add:
        return {};
    }
    // The fields are filled by position. A field added to or moved in HomeBannerValue has to be
    // matched here, or neighbours of the same type swap without an error.
    return {bannerKind(b.kind),
            b.chipTitle,
            b.chipColor,
            chipIcon(b.chipIcon),
            b.titleColor,
            b.borderColor,
            BannerRules::fill(palette().isDark),
            b.daysText,
            b.daysColor,
            b.figure,
            b.figureIsNumber,
            b.figureColor,
            b.quotaText,
            b.periodText,
            b.hasBar,
            b.barValue,
            b.barColor,
            b.barAnimated,
            b.body};
}

HomeServerCardValue serverCardValue(const VpnService *service)
{
    const ConfigPtr selected = service ? service->selected() : nullptr;
    HomeServerCardValue card;
    // The title is filled in before the check, because the card shows one even when no server is
    // selected.
    card.title = HomeStatus::cardTitle(selected.get());
    if (!selected)
        return card;
    // A selected server can only have come from a service, so service needs no further null check
    // from here on.
    const bool inSubscription = service->subscriptionOf(selected) != nullptr;
    card.selected = true;
    card.name = selected->name;
    card.protocol = selected->protocol;
    card.free = AppConfig::isFreeServer(selected->address, selected->name, selected->link);
    card.flag = HomeStatus::cardFlag(selected.get(), Flags::extractFlagEmoji(selected->name), inSubscription);
    card.boughtKey = HomeStatus::isBoughtKey(selected.get());
    return card;
}

// Sets `field` and tells `signal` only when the value is new.
template <typename T, typename Signal> void update(HomeScreen *screen, T &field, const T &value, Signal signal)
{
    if (field == value)
        return;
    // Stored before the signal goes out, so that a handler reading the property gets the new
    // value.
    field = value;
    Q_EMIT(screen->*signal)();
}

} // namespace

HomeScreen::HomeScreen(VpnServiceQml *service, QObject *parent) : QObject(parent), _adapter(service)
{
    if (_adapter) {
        connect(_adapter, &VpnServiceQml::changed, this, &HomeScreen::_refresh);
        connect(_adapter, &VpnServiceQml::sessionWarning, this, &HomeScreen::_onSessionWarning);
        // The reason travels as an int and is turned back into the enum in _onDisconnected.
        connect(_adapter, &VpnServiceQml::disconnected, this,
                [this](VpnServiceQml::EndReason reason) { _onDisconnected(int(reason)); });
    }
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &HomeScreen::_refresh);
    connect(&OrvikColors::instance(), &OrvikColors::changed, this, &HomeScreen::_refresh);
    // Fills the values once at the start; without a service they describe the disconnected state.
    _refresh();
}

HomeScreen *HomeScreen::create(QQmlEngine *engine, QJSEngine *)
{
    // The lookup goes through the registered type, so the screen shares the engine's one
    // VpnServiceQml with the QML code instead of making a second. The module name, version and
    // type name must match the registration.
    const int id = qmlTypeId("OrvikVpn", 1, 0, "VpnService");
    return new HomeScreen(engine->singletonInstance<VpnServiceQml *>(id));
}

VpnService *HomeScreen::_service() const
{
    return _adapter ? _adapter->service() : nullptr;
}

HomeEntrances HomeScreen::entrances()
{
    const auto delay = [](const char *name) { return HomeLayout::entranceDelay(QLatin1String(name)); };
    return {delay("topBar"),      delay("banner"),    delay("powerButton"), delay("status"),
            delay("connectPill"), delay("statsCard"), delay("serverCard")};
}

QColor HomeScreen::alarmRed()
{
    return QColor::fromRgba(HomeStatus::alarmRed);
}

QColor HomeScreen::noticeRed()
{
    return QColor::fromRgba(HomeStatus::noticeRed);
}

int HomeScreen::statusChangeMs()
{
    return HomeStatus::statusChangeMs;
}

int HomeScreen::freeNoticeFadeMs()
{
    return HomeStatus::freeNoticeFadeMs;
}

int HomeScreen::pillFillMs()
{
    return HomeStatus::pillFillMs;
}

int HomeScreen::pillContentMs()
{
    return HomeStatus::pillContentMs;
}

int HomeScreen::bannerBarMs()
{
    return BannerRules::barGrowMs;
}

int HomeScreen::bannerShineMs()
{
    return BannerRules::shinePeriodMs;
}

double HomeScreen::marqueeGap()
{
    return MarqueeRules::gapPx;
}

// Recomputes everything on each call and leaves it to update() to signal what changed. If only the
// download speed moved, for example, downloadChanged is the only signal. A new input of these
// rules therefore needs just a connection to this method, not a signal path of its own.
void HomeScreen::_refresh()
{
    VpnService *service = _service();
    const VpnState state = service ? service->state() : VpnState::disconnected;
    const ConfigPtr selected = service ? service->selected() : nullptr;
    const bool silent = serverSilent(service);

    update(this, _freeLabel, HomeStatus::freeLabelColor(palette().isDark), &HomeScreen::freeLabelChanged);
    update(this, _noticeEdge, middle(palette().background), &HomeScreen::noticeEdgeChanged);
    update(this, _freeSelected, service && service->isFreeSelected(), &HomeScreen::freeSelectedChanged);
    update(this, _connected, state == VpnState::connected, &HomeScreen::connectedChanged);
    const HomeStatus::Status s = HomeStatus::status(state, palette(), silent);
    update(this, _status, HomeStatusValue{s.text, s.color}, &HomeScreen::statusChanged);

    // These stay at their defaults without a service, which clears any earlier timer and rates.
    HomeTimerValue timer;
    HomeRateValue down;
    HomeRateValue up;
    if (service) {
        const HomeStatus::Timer t =
            HomeStatus::timer(state, selected.get(), service->freeRemaining(), service->statusDuration());
        timer = {t.shown, t.text, t.alarm};
        const HomeStatus::Rate d = HomeStatus::rate(state, Fmt::speed(service->downloadSpeed()));
        const HomeStatus::Rate u = HomeStatus::rate(state, Fmt::speed(service->uploadSpeed()));
        down = {d.value, d.unit};
        up = {u.value, u.unit};
    }
    update(this, _timer, timer, &HomeScreen::timerChanged);
    update(this, _download, down, &HomeScreen::downloadChanged);
    update(this, _upload, up, &HomeScreen::uploadChanged);

    // The lock is kept in HomeControlLock, not here, so both the free and the locked look are
    // prepared. They share one signal, sent when either of them differs.
    const HomePillValue pill = pillValue(state, false);
    const HomePillValue lockedPill = pillValue(state, true);
    if (pill != _pill || lockedPill != _lockedPill) {
        _pill = pill;
        _lockedPill = lockedPill;
        Q_EMIT pillChanged();
    }

    update(this, _freeNoticeShown, service && HomeStatus::freeNoticeShown(state, selected.get()),
           &HomeScreen::freeNoticeShownChanged);
    update(this, _serverCard, serverCardValue(service), &HomeScreen::serverCardChanged);
    const LatencyDisplay::CardText c = LatencyDisplay::card(selected ? selected->ping : std::nullopt);
    update(this, _serverLatency, HomeLatencyValue{c.shown, c.text, c.color}, &HomeScreen::serverLatencyChanged);
    // An invalid colour means the cell has no colour of its own; the flag next to it in the value
    // tells the reader which case applies.
    const QColor failed = LatencyDisplay::cellColor(_liveTesting, silent);
    const HomeLatencyCellValue cell{LatencyDisplay::cellValue(_liveTesting, _livePing, selected != nullptr,
                                                              selected ? selected->ping : std::nullopt, silent),
                                    failed.isValid(), failed};
    update(this, _latencyCell, cell, &HomeScreen::latencyCellChanged);
    update(this, _liveTestAllowed, service && LatencyDisplay::liveTestAllowed(state, _liveTesting),
           &HomeScreen::liveTestAllowedChanged);
    update(this, _banner, bannerValue(service), &HomeScreen::bannerChanged);

    const PowerButtonRules::Look l = PowerButtonRules::look(state, palette());
    update(this, _powerLook,
           PowerLookValue{l.ring, l.rippleOpacity, l.spinnerOpacity, l.glintOpacity, l.glow, l.logoAlive},
           &HomeScreen::powerLookChanged);

    // The tag is set even when there is no bar, so the empty value still names the bar it stands
    // for. A bar from the rules replaces the whole value, tag included.
    HomeBarValue tunnel;
    tunnel.tag = HomeMessages::tunnelTag();
    if (service)
        if (const auto bar = HomeMessages::tunnelBar(state, service->tunnelHealth(), service->tunnelFailure()))
            tunnel = barValue(*bar);
    update(this, _tunnelBar, tunnel, &HomeScreen::tunnelBarChanged);
}

// Unlike the tunnel bar these are not cached: each bar is sent once through barRaised, and a
// listener that connects later does not get it.
void HomeScreen::_onSessionWarning()
{
    for (const HomeMessages::Bar &bar : HomeMessages::onNotification(true, {}, std::nullopt))
        Q_EMIT barRaised(barValue(bar));
}

void HomeScreen::_onDisconnected(int reason)
{
    // Stays empty when the user ended the connection, and also for a number that matches no
    // reason, so the message rules see no cause to report.
    std::optional<DisconnectReason> why;
    switch (VpnServiceQml::EndReason(reason)) {
    case VpnServiceQml::EndReason::SessionLimit:
        why = DisconnectReason::sessionLimit;
        break;
    case VpnServiceQml::EndReason::FreeTimeUp:
        why = DisconnectReason::freeTimeUp;
        break;
    case VpnServiceQml::EndReason::AccountEnded:
        why = DisconnectReason::accountEnded;
        break;
    case VpnServiceQml::EndReason::CoreStopped:
        why = DisconnectReason::coreStopped;
        break;
    case VpnServiceQml::EndReason::ByUser:
        break;
    }
    const VpnService *service = _service();
    const ControlLock::Change change{true, false, true};
    // Read from the service at the time of the signal and passed along for whichever reason
    // applies.
    const auto coreExit = service ? service->lastCoreExit() : std::nullopt;
    for (const HomeMessages::Bar &bar : HomeMessages::onNotification(false, change, why, coreExit))
        Q_EMIT barRaised(barValue(bar));
}

HomeLayoutValue HomeScreen::layout(double width, double height, bool freeSelected)
{
    // Size and the free selection decide the fitted measures; the column and message spans below
    // depend on the width alone, and the bar height and paddings are constants.
    const HomeLayout l = HomeLayout::of(width, height, freeSelected);
    return {l.wide,
            l.sidePadding,
            l.powerDiameter,
            l.cardGap,
            HomeLayout::topBarHeight,
            HomeLayout::narrowTopPadding,
            HomeLayout::narrowBottomPadding,
            span(HomeLayout::wideContent(width)),
            span(HomeLayout::wideLeftColumn(width)),
            span(HomeLayout::wideRightColumn(width)),
            span(HomeLayout::messageLane(width))};
}

double HomeScreen::narrowPowerDiameter(double width, double height, bool freeSelected, double others)
{
    return HomeLayout::narrowFittedDiameter(width, height, freeSelected, others);
}

double HomeScreen::flexGap(double height, double fixed)
{
    return HomeLayout::narrowFlexGap(height, fixed);
}

// Worked out on each call rather than cached by _refresh, because the answer depends on the
// current time. An empty string means there is nothing to warn about.
QString HomeScreen::planWarning() const
{
    const VpnService *service = _service();
    if (!service)
        return {};
    const SubscriptionPtr subscription = service->subscriptionOf(service->selected());
    const auto bar = HomeMessages::planWarning(service->state(), subscription.get(), QDateTime::currentDateTime());
    return bar ? bar->text : QString();
}

HomeBannerShineValue HomeScreen::bannerShine(double t, bool dark)
{
    const BannerRules::Shine s = BannerRules::shine(t, dark);
    return {s.visible, s.from, s.to, s.alpha};
}

double HomeScreen::bannerLineStep(double naturalSpacing, const QString &language)
{
    return BannerRules::bodyLineStep(language, naturalSpacing);
}

int HomeScreen::marqueePeriodMs(double textWidth)
{
    return MarqueeRules::periodMs(textWidth);
}

int HomeScreen::marqueeCopies(double stripWidth, double textWidth)
{
    return MarqueeRules::copies(stripWidth, textWidth);
}

double HomeScreen::marqueeOverhang(double textHeight, double stripHeight)
{
    return MarqueeRules::overhang(textHeight, stripHeight);
}

PowerGeometryValue HomeScreen::powerGeometry(double diameter)
{
    const PowerButtonRules::Geometry g = PowerButtonRules::geometry(diameter);
    return {g.square, g.arcs, g.logo, g.rippleInner, g.rippleOuter};
}

double HomeScreen::logoScale(bool connected, double breath)
{
    return PowerButtonRules::logoScale(connected, breath);
}

// The one place where the live test's flag and result change. Both are stored before
// liveTestChanged, and the refresh afterwards brings the latency cell and liveTestAllowed in line
// with them.
void HomeScreen::_setLive(bool testing, std::optional<int> ping)
{
    if (testing == _liveTesting && ping == _livePing)
        return;
    _liveTesting = testing;
    _livePing = ping;
    Q_EMIT liveTestChanged();
    _refresh();
}

void HomeScreen::testLivePing()
{
    VpnService *service = _service();
    if (!service || !LatencyDisplay::liveTestAllowed(service->state(), _liveTesting))
        return;
    // Marks the test as running before it is launched, so that a second call stops at the check
    // above. The previous result is kept until the new one arrives.
    _setLive(true, _livePing);
    // The screen and the service can both be destroyed while the test is suspended; the guarded
    // pointers then turn null and are checked before use.
    QPointer<HomeScreen> self(this);
    launch(
        [](QPointer<HomeScreen> self, QPointer<VpnService> service) -> QCoro::Task<> {
            // -1 stands for a failed test and remains if the service is gone or the ping throws.
            // An empty optional is different: it means no result at all, as after forgetLivePing.
            std::optional<int> result = -1;
            try {
                if (service)
                    result = co_await service->pingConnected();
            } catch (...) {
                // a failed test shows as failed
            }
            // Reached after a failure too, since the catch swallows the exception; otherwise the
            // testing flag would stay set and block further tests.
            if (self)
                self->_setLive(false, result);
        }(self, service),
        "Latency test failed: ");
}

void HomeScreen::forgetLivePing()
{
    // Drops the result but keeps the testing flag: a test under way still finishes and writes its
    // own result.
    _setLive(_liveTesting, std::nullopt);
}

HomeControlLock::HomeControlLock(QObject *parent) : QObject(parent)
{
    // Each timeout announces a possible change and then asks for the next recheck, so the chain
    // ends by itself once the lock has nothing more to wait for.
    _recheck.setSingleShot(true);
    connect(&_recheck, &QTimer::timeout, this, [this] {
        Q_EMIT changed();
        _schedule();
    });
}

void HomeControlLock::setState(int state)
{
    // The first call goes through even if the state equals the initial value, so the lock gets to
    // observe a starting state; repeats after that are ignored.
    if (_observed && state == int(_state))
        return;
    _observed = true;
    _state = VpnState(state);
    // The state is stored and observed before any signal, so handlers that read locked() get the
    // answer for the new state. The two transition signals come last, after the recheck is
    // planned.
    const ControlLock::Change c = _lock.observe(_state, QDateTime::currentDateTime());
    Q_EMIT stateChanged();
    Q_EMIT changed();
    _schedule();
    if (c.nowConnected)
        Q_EMIT nowConnected();
    if (c.nowDisconnected)
        Q_EMIT nowDisconnected();
}

// Depends on the clock as well as the state, so the answer can change with no call made; the
// recheck timer exists to send changed() for that case.
bool HomeControlLock::locked() const
{
    return _lock.locked(_state, QDateTime::currentDateTime());
}

// Asks the lock whether this press counts. A refused press sends no signal and leaves the timer
// alone; an accepted one may change the lock, so readers are told and the recheck is planned anew.
bool HomeControlLock::press()
{
    const bool accepted = _lock.press(_state, QDateTime::currentDateTime());
    if (accepted) {
        Q_EMIT changed();
        _schedule();
    }
    return accepted;
}

void HomeControlLock::_schedule()
{
    // Starting a running timer restarts it, so at most one recheck is pending. With nothing to
    // wait for, a timer already running is left to fire, which costs one extra changed().
    if (const auto in = _lock.recheckIn(QDateTime::currentDateTime()))
        _recheck.start(*in);
}
