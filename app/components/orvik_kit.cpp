/*
 * Gives QML one object for theme-dependent colours, shadow pictures, display formats and a few
 * item helpers. Its changed signal repeats that of OrvikColors, so bindings read the getters again
 * as the palette moves. The getters keep no state: some blend two theme values by darkness, others
 * switch with isDark. Most of the rest are static calls passed on to the core helpers.
 */
#include "orvik_kit.h"

#include "core/flags.h"
#include "core/fmt.h"
#include "core/protocol_colors.h"
#include "shadow_provider.h"
#include "ui/view/orvik_colors.h"
#include "ui/view/orvik_palette.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

OrvikKit::OrvikKit(QObject *parent) : QObject(parent)
{
    connect(&OrvikColors::instance(), &OrvikColors::changed, this, &OrvikKit::changed);
}

OrvikKit *OrvikKit::create(QQmlEngine *engine, QJSEngine *)
{
    static auto *kit = new OrvikKit;
    // The instance is shared and static, so an engine must not delete it as its own.
    QJSEngine::setObjectOwnership(kit, QJSEngine::CppOwnership);
    // Each engine needs its own provider, since it takes ownership of the one it is given; a
    // second call for the same engine adds none.
    if (engine && !engine->imageProvider(QLatin1String(ShadowProvider::id)))
        engine->addImageProvider(QLatin1String(ShadowProvider::id), new ShadowProvider);
    return kit;
}

double OrvikKit::darkness() const
{
    // Every palette colour moves by the same fraction during a change; the text colour tells it.
    const double light = OrvikPalette::of(false).text.redF();
    const double dark = OrvikPalette::of(true).text.redF();
    // With red at 0.1 in the light theme and 0.9 in the dark one, a current 0.5 gives 0.5. The two
    // themes' text colours must differ in red, or this divides by zero.
    return std::clamp((OrvikColors::instance().current().text.redF() - light) / (dark - light), 0.0, 1.0);
}

QColor OrvikKit::headerOutline() const
{
    return OrvikPalette::lerpColor(KitStyle::headerOutline(false), KitStyle::headerOutline(true), darkness());
}

QColor OrvikKit::avatarDisc() const
{
    return OrvikPalette::lerpColor(KitStyle::avatarDisc(false), KitStyle::avatarDisc(true), darkness());
}

QColor OrvikKit::starColor() const
{
    return KitStyle::starPainter(OrvikColors::instance().isDark()).color;
}

double OrvikKit::starOpacity() const
{
    return KitStyle::starPainter(OrvikColors::instance().isDark()).starOpacity;
}

double OrvikKit::lineOpacity() const
{
    return KitStyle::starPainter(OrvikColors::instance().isDark()).lineOpacity;
}

QColor OrvikKit::wordmarkBase() const
{
    return KitStyle::wordmarkColors(OrvikColors::instance().isDark()).base;
}

QColor OrvikKit::wordmarkEnd() const
{
    return KitStyle::wordmarkColors(OrvikColors::instance().isDark()).end;
}

QColor OrvikKit::wordmarkHighlight() const
{
    return KitStyle::wordmarkColors(OrvikColors::instance().isDark()).highlight;
}

double OrvikKit::reflectionOpacity() const
{
    return KitStyle::wordmarkColors(OrvikColors::instance().isDark()).reflectionOpacity;
}

QList<KitStyle::Shadow> OrvikKit::shadowsOf(const QString &kind, double strength)
{
    // Strength matters for these two kinds; the toast's shadow ignores it.
    if (kind == QLatin1String("dark") || kind == QLatin1String("light")) {
        const auto pair = KitStyle::softShadow(kind == QLatin1String("dark"), strength);
        return {pair[0], pair[1]};
    }
    if (kind == QLatin1String("toast"))
        return {KitStyle::toastShadow()};
    return {};
}

QString OrvikKit::shadowSource(const QString &kind, double strength, double width, double height, double radius)
{
    // Rounded up so the picture is never smaller than the box, and nearby fractional sizes share
    // one address. A box of 100.2 by 40 with radius 12, "dark" at strength 1, ends in
    // dark/1/101x40/12.
    const int w = int(std::ceil(width));
    const int h = int(std::ceil(height));
    if (w <= 0 || h <= 0)
        return {};
    return QStringLiteral("image://%1/%2/%3/%4x%5/%6")
        .arg(QLatin1String(ShadowProvider::id), kind, QString::number(strength))
        .arg(w)
        .arg(h)
        .arg(radius);
}

int OrvikKit::shadowMargin(const QString &kind, double strength)
{
    // Pass the same kind and strength as to shadowSource, or the margin will not fit the picture.
    return KitStyle::shadowMargin(shadowsOf(kind, strength));
}

QVariantList OrvikKit::backgroundOf(bool dark)
{
    QVariantList list;
    for (const QColor &c : OrvikPalette::of(dark).background)
        list.append(c);
    return list;
}

QString OrvikKit::extractFlagEmoji(const QString &text)
{
    return Flags::extractFlagEmoji(text);
}

QString OrvikKit::flagCode(const QString &flag)
{
    return Flags::flagCode(flag);
}

QColor OrvikKit::protocolColor(const QString &label)
{
    // fromRgba keeps the alpha, which the plain QColor constructor for such a value drops.
    return QColor::fromRgba(ProtocolColors::protocolColor(label));
}

QString OrvikKit::bytes(double count)
{
    // QML numbers arrive as doubles; the cast drops the fraction, so 1536.9 counts as 1536.
    return Fmt::bytes(qint64(count));
}

QString OrvikKit::speed(double bytesPerSecond)
{
    return Fmt::speed(qint64(bytesPerSecond));
}

QString OrvikKit::gb(double bytes)
{
    return Fmt::gb(qint64(bytes));
}

QString OrvikKit::date(const QDate &date)
{
    return Fmt::date(date);
}

void OrvikKit::reveal(QQuickItem *item)
{
    if (!item)
        return;
    // The view is the nearest ancestor that scrolls vertically; its content item holds item.
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        // Matched by class name, which also finds derived views such as ListView without Qt's
        // private headers.
        if (!p->inherits("QQuickFlickable"))
            continue;
        auto *content = p->property("contentItem").value<QQuickItem *>();
        const double contentHeight = p->property("contentHeight").toDouble();
        // A view whose content already fits cannot scroll, so the search goes on to the next one
        // outside it.
        if (!content || contentHeight <= p->height())
            continue;
        const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        const double offset = p->property("contentY").toDouble();
        const double originY = p->property("originY").toDouble();
        // A view's content may start at an origin other than zero, so positions are passed
        // relative to it and the result is shifted back. With an origin of -100, a contentY of 50
        // is passed as 150.
        const double wanted =
            KitStyle::revealOffset(offset - originY, p->height(), box.top() - originY, box.height(), contentHeight);
        // The added 1 keeps the comparison usable near zero, where qFuzzyCompare is too strict.
        if (!qFuzzyCompare(wanted + originY + 1, offset + 1))
            p->setProperty("contentY", wanted + originY);
        // Views further out are left as they are, even when this one did not have to move.
        return;
    }
}

void OrvikKit::announce(QQuickItem *item)
{
    if (!item)
        return;
    // The event carries just the item and the alert type; the words come from the item's own
    // accessible properties.
    QAccessibleEvent event(item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}
