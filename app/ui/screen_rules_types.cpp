/*
 * Answers QML by handing the arguments, with the current theme or language where a rule needs
 * them, to the splash and add-server rules and repacking the answer as a map, list or string. What
 * QML cannot see in its own arguments (a change in the service, the language or the colours) runs
 * into _bump, which raises one counter and emits changed. That counter and a guarded pointer to
 * the adapter are the object's own state, so answers are worked out afresh on each call. The map
 * keys and returned strings are a contract with the QML side that the C++ compiler does not check.
 */
#include "screen_rules_types.h"

#include "core/import_limit.h"
#include "l10n/localizer.h"
#include "service/vpn_service.h"
#include "ui/bridge/vpn_service_qml.h"
#include "ui/rules/add_server_rules.h"
#include "ui/rules/splash_rules.h"
#include "ui/view/orvik_colors.h"

#include <QQmlEngine>

namespace {

const OrvikPalette &palette()
{
    return OrvikColors::instance().current();
}

} // namespace

// The adapter may be null: its connection is then skipped, and the language and colour connections
// still work.
ScreenRules::ScreenRules(VpnServiceQml *service, QObject *parent) : QObject(parent), _adapter(service)
{
    if (_adapter)
        connect(_adapter, &VpnServiceQml::changed, this, &ScreenRules::_bump);
    connect(&Localizer::instance(), &Localizer::languageChanged, this, &ScreenRules::_bump);
    connect(&OrvikColors::instance(), &OrvikColors::changed, this, &ScreenRules::_bump);
}

// The constructor needs an adapter, so the QML engine cannot build the singleton by itself and
// calls this factory instead. The engine then owns the returned object, which is why no parent is
// given.
ScreenRules *ScreenRules::create(QQmlEngine *engine, QJSEngine *)
{
    // The module, version and type name must match the registration of the service's QML type. If
    // the lookup finds nothing, the adapter comes out null, which the constructor accepts.
    const int id = qmlTypeId("OrvikVpn", 1, 0, "VpnService");
    return new ScreenRules(engine->singletonInstance<VpnServiceQml *>(id));
}

// The QPointer turns null when the adapter is destroyed, so callers have to check the result
// before each use.
VpnService *ScreenRules::_service() const
{
    return _adapter ? _adapter->service() : nullptr;
}

void ScreenRules::_bump()
{
    // Raised before the signal, so that a binding evaluated again during the emit already reads a
    // new number. The number itself has no meaning beyond being different.
    ++_revision;
    Q_EMIT changed();
}

// A key misspelled on the QML side reads as undefined instead of failing, so rename a key here and
// in its readers together.
QVariantMap ScreenRules::splashTimings() const
{
    return {{QStringLiteral("introMs"), SplashRules::introMs},
            {QStringLiteral("loopMs"), SplashRules::loopMs},
            {QStringLiteral("exitMs"), SplashRules::exitMs},
            {QStringLiteral("minimumMs"), SplashRules::minimumMs},
            {QStringLiteral("handOverMs"), SplashRules::handOverMs},
            {QStringLiteral("consentFadeMs"), SplashRules::consentFadeMs},
            {QStringLiteral("consentSlideMs"), SplashRules::consentSlideMs},
            {QStringLiteral("consentSlideFrom"), SplashRules::consentSlideFrom},
            {QStringLiteral("glowLargest"), SplashRules::glowLargest}};
}

QStringList ScreenRules::letters(const QString &word) const
{
    return SplashRules::letters(word);
}

QVariantMap ScreenRules::letter(int index, int count, double intro) const
{
    const SplashRules::Letter l = SplashRules::letter(index, count, intro);
    return {
        {QStringLiteral("opacity"), l.opacity}, {QStringLiteral("dropPx"), l.dropPx}, {QStringLiteral("blur"), l.blur}};
}

// The two progress values are first reduced to one position, and the stops follow from that. The
// colours depend on the theme alone, so they change through revision and not through the
// arguments.
QVariantMap ScreenRules::sheen(double intro, double loop) const
{
    QVariantList stops;
    for (double stop : SplashRules::sheenStops(SplashRules::sheenPosition(intro, loop)))
        stops.append(stop);
    QVariantList colors;
    for (const QColor &color : SplashRules::sheenColors(palette().isDark))
        colors.append(color);
    return {{QStringLiteral("stops"), stops}, {QStringLiteral("colors"), colors}};
}

// The whole frame is built at once, so a binding that reads a single key still pays for all of
// them. The theme is read once at the top, which keeps the background and the glow on the same
// theme.
QVariantMap ScreenRules::splashFrame(double intro, double loop, double exit, bool consentShown) const
{
    const bool dark = palette().isDark;
    QVariantList dots;
    for (int i = 0; i < SplashRules::dotCount; ++i)
        dots.append(SplashRules::dotOpacity(i, loop));
    return {{QStringLiteral("color"), SplashRules::themeColor(dark)},
            {QStringLiteral("glowDiameter"), SplashRules::glowDiameter(loop)},
            {QStringLiteral("glowOpacity"), SplashRules::glowOpacity(dark, intro)},
            {QStringLiteral("hairlineWidth"), SplashRules::hairlineWidth(intro)},
            {QStringLiteral("subtitleOpacity"), SplashRules::subtitleOpacity(intro)},
            {QStringLiteral("subtitleDropPx"), SplashRules::subtitleDropPx(intro)},
            {QStringLiteral("taglineOpacity"), SplashRules::taglineOpacity(intro)},
            {QStringLiteral("exitRisePx"), SplashRules::exitRisePx(exit)},
            {QStringLiteral("exitOpacity"), SplashRules::exitOpacity(exit)},
            {QStringLiteral("dotsOpacity"), SplashRules::dotsOpacity(intro, exit, consentShown)},
            {QStringLiteral("dots"), dots}};
}

QString ScreenRules::splashTagline() const
{
    return SplashRules::tagline(Localizer::instance().language());
}

double ScreenRules::splashLetterSpacing(double spacing) const
{
    return SplashRules::letterSpacing(Localizer::instance().language(), spacing);
}

QVariantMap ScreenRules::consentLine(double naturalWidth, double availableWidth) const
{
    const SplashRules::LineFit fit = SplashRules::consentLine(naturalWidth, availableWidth);
    return {{QStringLiteral("scale"), fit.scale}, {QStringLiteral("wrap"), fit.wrap}};
}

// The wait case breaks out to the final return, so a value outside the enum also means "wait" and
// the splash stays up. With no default label, compilers that warn about unhandled enumerators can
// point here when Next grows.
QString ScreenRules::splashNext(bool startupDone, bool minimumElapsed, bool termsAccepted) const
{
    switch (SplashRules::next(startupDone, minimumElapsed, termsAccepted)) {
    case SplashRules::Next::goHome:
        return QStringLiteral("goHome");
    case SplashRules::Next::showConsent:
        return QStringLiteral("showConsent");
    case SplashRules::Next::wait:
        break;
    }
    return QStringLiteral("wait");
}

QString ScreenRules::subscriptionPrefill() const
{
    return AddServerRules::subscriptionPrefill();
}

QString ScreenRules::importKind(const QString &text) const
{
    switch (AddServerRules::kindOf(text)) {
    case AddServerRules::Kind::subscriptionUrl:
        return QStringLiteral("subscriptionUrl");
    case AddServerRules::Kind::links:
        return QStringLiteral("links");
    case AddServerRules::Kind::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QString ScreenRules::clipboardError(const QString &clipboardText) const
{
    return AddServerRules::clipboardError(clipboardText);
}

// The strings are not the enumerators' names: importNow becomes "import" and intoField becomes
// "field", which is also the answer for a value outside the enum.
QString ScreenRules::pasteKind(const QString &clipboardText) const
{
    switch (AddServerRules::pasteKind(clipboardText)) {
    case AddServerRules::Paste::importNow:
        return QStringLiteral("import");
    case AddServerRules::Paste::tooLarge:
        return QStringLiteral("tooLarge");
    case AddServerRules::Paste::intoField:
        break;
    }
    return QStringLiteral("field");
}

QString ScreenRules::importTooLargeText() const
{
    return ImportLimit::tooLargeText();
}

QString ScreenRules::linkFieldText(const QString &text) const
{
    return AddServerRules::fieldText(text);
}

// A key missing from the map reads as false, 0 or an empty string, so an empty map counts as a
// result that is not ok and has no error text.
QVariantMap ScreenRules::importOutcome(const QVariantMap &result) const
{
    const VpnService *service = _service();
    // Read at the time of the call, so the name passed on is that of the server selected after the
    // import. It is empty without a service or a selection.
    const ConfigPtr selected = service ? service->selected() : nullptr;
    // Filled by position: the order has to follow the fields of Result.
    const AddServerRules::Result r{
        result.value(QStringLiteral("ok")).toBool(), result.value(QStringLiteral("value")).toInt(),
        result.value(QStringLiteral("alreadyAdded")).toBool(), result.value(QStringLiteral("error")).toString()};
    const AddServerRules::Outcome o = AddServerRules::outcome(r, selected ? selected->name : QString());
    return {{QStringLiteral("close"), o.close},
            {QStringLiteral("toastTitle"), o.toastTitle},
            {QStringLiteral("toastDetail"), o.toastDetail},
            {QStringLiteral("error"), o.error}};
}
