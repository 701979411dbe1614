#include "screen_rules_types.h"

#include "core/fmt.h"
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

#include <chrono>

namespace {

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

std::optional<int> optionalInt(const QVariant &value)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    return value.isValid() && !value.isNull() && ok ? std::optional(v) : std::nullopt;
}

QVariantMap barMap(const HomeMessages::Bar &bar)
{
    return {{QStringLiteral("text"), bar.text},
            {QStringLiteral("action"), bar.action},
            {QStringLiteral("persistent"), bar.persistent},
            {QStringLiteral("extendsSession"), bar.extendsSession},
            {QStringLiteral("error"), bar.error},
            {QStringLiteral("copyText"), bar.copyText},
            {QStringLiteral("tag"), bar.tag}};
}

bool serverSilent(const VpnService *service)
{
    return service && service->state() == VpnState::connected && service->tunnelHealth() == TunnelWatch::Health::silent;
}

QString chipIconName(BannerRules::ChipIcon icon)
{
    switch (icon) {
    case BannerRules::ChipIcon::premium:
        return QStringLiteral("premium");
    case BannerRules::ChipIcon::bolt:
        return QStringLiteral("bolt");
    case BannerRules::ChipIcon::none:
        break;
    }
    return {};
}

QString kindName(BannerRules::Kind kind)
{
    switch (kind) {
    case BannerRules::Kind::plan:
        return QStringLiteral("plan");
    case BannerRules::Kind::free:
        return QStringLiteral("free");
    case BannerRules::Kind::key:
        return QStringLiteral("key");
    case BannerRules::Kind::add:
        break;
    }
    return QStringLiteral("add");
}

} // namespace

ScreenRules::ScreenRules(VpnServiceQml *service, QObject *parent) : QObject(parent), _adapter(service)
{
    if (_adapter)
        connect(_adapter, &VpnServiceQml::changed, this, &ScreenRules::_bump);
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &ScreenRules::_bump);
    connect(&OrvikColors::instance(), &OrvikColors::changed, this, &ScreenRules::_bump);
}

ScreenRules *ScreenRules::create(QQmlEngine *engine, QJSEngine *)
{
    const int id = qmlTypeId("OrvikVpn", 1, 0, "VpnService");
    return new ScreenRules(engine->singletonInstance<VpnServiceQml *>(id));
}

VpnService *ScreenRules::_service() const
{
    return _adapter ? _adapter->service() : nullptr;
}

void ScreenRules::_bump()
{
    ++_revision;
    Q_EMIT changed();
}

QVariantMap ScreenRules::homeLayout(double width, double height) const
{
    const VpnService *service = _service();
    const HomeLayout l = HomeLayout::of(width, height, service && service->isFreeSelected());
    const auto span = [](HomeLayout::Span s) {
        return QVariantMap{{QStringLiteral("x"), s.x}, {QStringLiteral("width"), s.width}};
    };
    return {{QStringLiteral("wide"), l.wide},
            {QStringLiteral("sidePadding"), l.sidePadding},
            {QStringLiteral("powerDiameter"), l.powerDiameter},
            {QStringLiteral("cardGap"), l.cardGap},
            {QStringLiteral("topBarHeight"), HomeLayout::topBarHeight},
            {QStringLiteral("topPadding"), HomeLayout::narrowTopPadding},
            {QStringLiteral("bottomPadding"), HomeLayout::narrowBottomPadding},
            {QStringLiteral("content"), span(HomeLayout::wideContent(width))},
            {QStringLiteral("left"), span(HomeLayout::wideLeftColumn(width))},
            {QStringLiteral("right"), span(HomeLayout::wideRightColumn(width))},
            {QStringLiteral("messageLane"), span(HomeLayout::messageLane(width))}};
}

double ScreenRules::homeFlexGap(double height, double fixed) const
{
    return HomeLayout::narrowFlexGap(height, fixed);
}

int ScreenRules::entranceDelay(const QString &item) const
{
    return HomeLayout::entranceDelay(item);
}

QVariantMap ScreenRules::homeStyle() const
{
    return {{QStringLiteral("alarmRed"), QColor::fromRgba(HomeStatus::alarmRed)},
            {QStringLiteral("noticeRed"), QColor::fromRgba(HomeStatus::noticeRed)},
            {QStringLiteral("freeLabel"), HomeStatus::freeLabelColor(palette().isDark)},
            {QStringLiteral("statusChangeMs"), HomeStatus::statusChangeMs},
            {QStringLiteral("freeNoticeFadeMs"), HomeStatus::freeNoticeFadeMs},
            {QStringLiteral("pillFillMs"), HomeStatus::pillFillMs},
            {QStringLiteral("pillContentMs"), HomeStatus::pillContentMs},
            {QStringLiteral("bannerBarMs"), BannerRules::barGrowMs},
            {QStringLiteral("bannerShineMs"), BannerRules::shinePeriodMs},
            {QStringLiteral("marqueeGap"), MarqueeRules::gapPx}};
}

QVariantMap ScreenRules::status() const
{
    const VpnService *service = _service();
    const HomeStatus::Status s =
        HomeStatus::status(service ? service->state() : VpnState::disconnected, palette(), serverSilent(service));
    return {{QStringLiteral("text"), s.text}, {QStringLiteral("color"), s.color}};
}

QVariantMap ScreenRules::timer() const
{
    const VpnService *service = _service();
    if (!service)
        return {};
    const ConfigPtr selected = service->selected();
    const HomeStatus::Timer t =
        HomeStatus::timer(service->state(), selected.get(), service->freeRemaining(), service->statusDuration());
    return {{QStringLiteral("shown"), t.shown}, {QStringLiteral("text"), t.text}, {QStringLiteral("alarm"), t.alarm}};
}

QVariantMap ScreenRules::rate(bool download) const
{
    const VpnService *service = _service();
    if (!service)
        return {};
    const qint64 bytes = download ? service->downloadSpeed() : service->uploadSpeed();
    const HomeStatus::Rate r = HomeStatus::rate(service->state(), Fmt::speed(bytes));
    return {{QStringLiteral("value"), r.value}, {QStringLiteral("unit"), r.unit}};
}

QVariantMap ScreenRules::pill(bool locked) const
{
    const VpnService *service = _service();
    const HomeStatus::Pill p = HomeStatus::pill(service ? service->state() : VpnState::disconnected, locked);
    static const QStringList icons{QStringLiteral("bolt"), QStringLiteral("spinner"), QStringLiteral("power")};
    return {{QStringLiteral("icon"), icons.value(int(p.icon))},
            {QStringLiteral("label"), p.label},
            {QStringLiteral("accentFill"), p.accentFill},
            {QStringLiteral("enabled"), p.enabled},
            {QStringLiteral("opacity"), p.opacity}};
}

QVariantMap ScreenRules::latencyCard(const QVariant &ping) const
{
    const LatencyDisplay::CardText c = LatencyDisplay::card(optionalInt(ping));
    return {{QStringLiteral("shown"), c.shown}, {QStringLiteral("text"), c.text}, {QStringLiteral("color"), c.color}};
}

QString ScreenRules::latencyCell(bool testing, const QVariant &livePing) const
{
    const VpnService *service = _service();
    const ConfigPtr selected = service ? service->selected() : nullptr;
    return LatencyDisplay::cellValue(testing, optionalInt(livePing), selected != nullptr,
                                     selected ? selected->ping : std::nullopt, serverSilent(service));
}

QColor ScreenRules::latencyCellColor(bool testing, const QColor &normal) const
{
    const QColor failed = LatencyDisplay::cellColor(testing, serverSilent(_service()));
    return failed.isValid() ? failed : normal;
}

bool ScreenRules::liveTestAllowed(bool testing) const
{
    const VpnService *service = _service();
    return service && LatencyDisplay::liveTestAllowed(service->state(), testing);
}

bool ScreenRules::freeNoticeShown() const
{
    const VpnService *service = _service();
    return service && HomeStatus::freeNoticeShown(service->state(), service->selected().get());
}

QVariantMap ScreenRules::serverCard(const QString &nameFlag) const
{
    const VpnService *service = _service();
    const ConfigPtr selected = service ? service->selected() : nullptr;
    const bool inSubscription = selected && service->subscriptionOf(selected) != nullptr;
    return {{QStringLiteral("title"), HomeStatus::cardTitle(selected.get())},
            {QStringLiteral("flag"), HomeStatus::cardFlag(selected.get(), nameFlag, inSubscription)},
            {QStringLiteral("boughtKey"), HomeStatus::isBoughtKey(selected.get())}};
}

QString ScreenRules::planWarning() const
{
    const VpnService *service = _service();
    if (!service)
        return {};
    const SubscriptionPtr subscription = service->subscriptionOf(service->selected());
    const auto bar = HomeMessages::planWarning(service->state(), subscription.get(), QDateTime::currentDateTime());
    return bar ? bar->text : QString();
}

QVariantList ScreenRules::notificationBars(bool sessionWarning, bool nowDisconnected, const QString &reason) const
{
    QVariantList bars;
    const ControlLock::Change change{nowDisconnected, false, nowDisconnected};
    const VpnService *service = _service();
    const auto coreExit = service ? service->lastCoreExit() : std::nullopt;
    for (const HomeMessages::Bar &bar :
         HomeMessages::onNotification(sessionWarning, change, HomeMessages::reasonNamed(reason), coreExit))
        bars.append(barMap(bar));
    return bars;
}

QVariantMap ScreenRules::tunnelBar() const
{
    const VpnService *service = _service();
    if (!service)
        return {};
    const auto bar = HomeMessages::tunnelBar(service->state(), service->tunnelHealth(), service->tunnelFailure());
    return bar ? barMap(*bar) : QVariantMap{{QStringLiteral("tag"), HomeMessages::tunnelTag()}};
}

QVariantMap ScreenRules::banner() const
{
    VpnService *service = _service();
    if (!service)
        return {{QStringLiteral("kind"), kindName(BannerRules::Kind::add)}};
    const SubscriptionPtr active = service->activeSubscription();
    const ConfigPtr selected = service->selected();
    const QDateTime now = QDateTime::currentDateTime();
    const BannerRules::Kind kind = BannerRules::choose(active.get(), selected.get());
    BannerRules::Banner b;
    switch (kind) {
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
        b.kind = kind;
        break;
    }
    return {{QStringLiteral("kind"), kindName(b.kind)},
            {QStringLiteral("chipTitle"), b.chipTitle},
            {QStringLiteral("chipColor"), b.chipColor},
            {QStringLiteral("chipIcon"), chipIconName(b.chipIcon)},
            {QStringLiteral("titleColor"), b.titleColor},
            {QStringLiteral("borderColor"), b.borderColor},
            {QStringLiteral("fill"), BannerRules::fill(palette().isDark)},
            {QStringLiteral("daysText"), b.daysText},
            {QStringLiteral("daysColor"), b.daysColor},
            {QStringLiteral("figure"), b.figure},
            {QStringLiteral("figureIsNumber"), b.figureIsNumber},
            {QStringLiteral("figureColor"), b.figureColor},
            {QStringLiteral("quotaText"), b.quotaText},
            {QStringLiteral("periodText"), b.periodText},
            {QStringLiteral("hasBar"), b.hasBar},
            {QStringLiteral("barValue"), b.barValue},
            {QStringLiteral("barColor"), b.barColor},
            {QStringLiteral("barAnimated"), b.barAnimated},
            {QStringLiteral("body"), b.body}};
}

QVariantMap ScreenRules::bannerShine(double t) const
{
    const BannerRules::Shine s = BannerRules::shine(t, palette().isDark);
    return {{QStringLiteral("visible"), s.visible},
            {QStringLiteral("from"), s.from},
            {QStringLiteral("to"), s.to},
            {QStringLiteral("alpha"), s.alpha}};
}

int ScreenRules::marqueePeriodMs(double textWidth) const
{
    return MarqueeRules::periodMs(textWidth);
}

int ScreenRules::marqueeCopies(double stripWidth, double textWidth) const
{
    return MarqueeRules::copies(stripWidth, textWidth);
}

double ScreenRules::marqueeOverhang(double textHeight, double stripHeight) const
{
    return MarqueeRules::overhang(textHeight, stripHeight);
}

double ScreenRules::bannerLineStep(double naturalSpacing) const
{
    return BannerRules::bodyLineStep(Localizer::instance().language(), naturalSpacing);
}

QVariantMap ScreenRules::powerLook() const
{
    const VpnService *service = _service();
    const PowerButtonRules::Look l =
        PowerButtonRules::look(service ? service->state() : VpnState::disconnected, palette());
    return {{QStringLiteral("ring"), l.ring},
            {QStringLiteral("rippleOpacity"), l.rippleOpacity},
            {QStringLiteral("spinnerOpacity"), l.spinnerOpacity},
            {QStringLiteral("glintOpacity"), l.glintOpacity},
            {QStringLiteral("glow"), l.glow},
            {QStringLiteral("logoAlive"), l.logoAlive}};
}

QVariantMap ScreenRules::powerGeometry(double diameter) const
{
    const PowerButtonRules::Geometry g = PowerButtonRules::geometry(diameter);
    return {{QStringLiteral("square"), g.square},
            {QStringLiteral("arcs"), g.arcs},
            {QStringLiteral("logo"), g.logo},
            {QStringLiteral("rippleInner"), g.rippleInner},
            {QStringLiteral("rippleOuter"), g.rippleOuter}};
}

QVariantMap ScreenRules::ripple(int index, double p, double width, double innerRadius) const
{
    const PowerButtonRules::Ring r = PowerButtonRules::ripple(index, p, width, innerRadius);
    return {{QStringLiteral("radius"), r.radius}, {QStringLiteral("opacity"), r.opacity}};
}

QVariantMap ScreenRules::reflection(double p, double width, double height) const
{
    const PowerButtonRules::Band b = PowerButtonRules::reflection(p, width, height);
    return {{QStringLiteral("visible"), b.visible}, {QStringLiteral("left"), b.left},
            {QStringLiteral("width"), b.width},     {QStringLiteral("height"), b.height},
            {QStringLiteral("angle"), b.angle},     {QStringLiteral("grow"), b.grow}};
}

double ScreenRules::logoScale(double breath) const
{
    const VpnService *service = _service();
    return PowerButtonRules::logoScale(service && service->state() == VpnState::connected, breath);
}

HomeControlLock::HomeControlLock(QObject *parent) : QObject(parent)
{
    _recheck.setSingleShot(true);
    connect(&_recheck, &QTimer::timeout, this, [this] {
        Q_EMIT changed();
        _schedule();
    });
}

void HomeControlLock::setState(int state)
{
    if (state == int(_state))
        return;
    _state = VpnState(state);
    Q_EMIT changed();
}

bool HomeControlLock::locked() const
{
    return _lock.locked(_state, QDateTime::currentDateTime());
}

bool HomeControlLock::press()
{
    const bool accepted = _lock.press(_state, QDateTime::currentDateTime());
    if (accepted) {
        Q_EMIT changed();
        _schedule();
    }
    return accepted;
}

QVariantMap HomeControlLock::observe(int state)
{
    _state = VpnState(state);
    const ControlLock::Change c = _lock.observe(_state, QDateTime::currentDateTime());
    Q_EMIT changed();
    _schedule();
    return {{QStringLiteral("changed"), c.changed},
            {QStringLiteral("nowConnected"), c.nowConnected},
            {QStringLiteral("nowDisconnected"), c.nowDisconnected}};
}

void HomeControlLock::_schedule()
{
    if (const auto in = _lock.recheckIn(QDateTime::currentDateTime()))
        _recheck.start(*in);
}
