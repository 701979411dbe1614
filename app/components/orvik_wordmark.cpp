#include "orvik_wordmark.h"

#include "frame_ticker.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace {

// Outlines are made at this pixel size and scaled, so fractional sizes keep their proportions.
constexpr qreal outlineSize = 100;
constexpr qreal reflectionPart = 0.38;

QFont runFont(qreal pixelSize, int weight, qreal spacing)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(pixelSize));
    font.setWeight(QFont::Weight(weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    font.setKerning(true);
    return font;
}

} // namespace

OrvikWordmark::OrvikWordmark(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    _ticker = new FrameTicker(
        [this](int elapsedMs) { setProgress(qreal(elapsedMs % WordmarkShine::cycleMs) / WordmarkShine::cycleMs); },
        this);
    _stops = WordmarkShine::stops(WordmarkShine::position(_progress));
    _layout();
}

void OrvikWordmark::setSize(qreal size)
{
    if (qFuzzyCompare(_size, size))
        return;
    _size = size;
    _layout();
    Q_EMIT sizeChanged();
}

void OrvikWordmark::setReflection(bool on)
{
    if (_reflection == on)
        return;
    _reflection = on;
    _layout();
    Q_EMIT reflectionChanged();
}

void OrvikWordmark::setBaseColor(const QColor &color)
{
    if (_base == color)
        return;
    _base = color;
    _colorsChanged();
}

void OrvikWordmark::setEndColor(const QColor &color)
{
    if (_end == color)
        return;
    _end = color;
    _colorsChanged();
}

void OrvikWordmark::setHighlightColor(const QColor &color)
{
    if (_highlight == color)
        return;
    _highlight = color;
    _colorsChanged();
}

void OrvikWordmark::setReflectionOpacity(qreal opacity)
{
    if (qFuzzyCompare(_reflectionOpacity, opacity))
        return;
    _reflectionOpacity = opacity;
    _colorsChanged();
}

void OrvikWordmark::setRunning(bool running)
{
    if (_running == running)
        return;
    _running = running;
    _updateTicker();
    Q_EMIT runningChanged();
}

void OrvikWordmark::setProgress(qreal progress)
{
    if (_progress == progress)
        return;
    _progress = progress;
    // Most of the cycle the band is off the logo and the stops stay the same: nothing to repaint.
    auto stops = WordmarkShine::stops(WordmarkShine::position(progress));
    if (stops != _stops) {
        _stops = std::move(stops);
        update();
    }
    Q_EMIT progressChanged();
}

void OrvikWordmark::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        _updateTicker();
    if (change == ItemDevicePixelRatioHasChanged) {
        _reflectionImage = {};
        _mask = {};
    }
}

void OrvikWordmark::_updateTicker()
{
    _ticker->setRunning(_running && window() && isVisible());
}

void OrvikWordmark::_colorsChanged()
{
    _reflectionImage = {};
    update();
    Q_EMIT colorsChanged();
}

void OrvikWordmark::_layout()
{
    // Both runs on one baseline with line height 1.0: the line box is as high as the font size and
    // the baseline splits it in the large run's ascent-to-descent ratio.
    const qreal scale = _size / outlineSize;
    const QFont heavy = runFont(outlineSize, 900, -0.5 / scale);
    const QFont light = runFont(0.92 * outlineSize, 300, 0.14 * outlineSize);
    const QFontMetricsF heavyMetrics(heavy);
    const QFontMetricsF lightMetrics(light);
    const QString first = QStringLiteral("ORVIK");
    const QString second = QStringLiteral(" VPN");
    const qreal baseline = outlineSize * heavyMetrics.ascent() / (heavyMetrics.ascent() + heavyMetrics.descent());
    const qreal firstWidth = heavyMetrics.horizontalAdvance(first);

    QPainterPath path;
    path.addText(QPointF(0, baseline), heavy, first);
    path.addText(QPointF(firstWidth, baseline), light, second);
    _text = QTransform::fromScale(scale, scale).map(path);
    _textWidth = (firstWidth + lightMetrics.horizontalAdvance(second)) * scale;
    _reflectionImage = {};
    _mask = {};

    setImplicitWidth(std::ceil(_textWidth));
    setImplicitHeight(_reflection ? _size * (1 + reflectionPart) : _size);
    update();
}

void OrvikWordmark::_makeReflection(qreal scale)
{
    // The text in the base colour, faded from the reflection opacity at its bottom edge to nothing
    // at 45 % of its height from the bottom, turned upside down and cut to its top 38 %.
    QImage text(QSize(int(std::ceil(_textWidth * scale)), int(std::ceil(_size * scale))),
                QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    {
        QPainter p(&text);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(_text, _base);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, _size, 0, _size * 0.55);
        fade.setColorAt(0, QColor(255, 255, 255, int(std::lround(_reflectionOpacity * 255))));
        fade.setColorAt(1, Qt::transparent);
        p.fillRect(QRectF(0, 0, _textWidth, _size), fade);
    }
    const int cut = int(std::ceil(_size * reflectionPart * scale));
    _reflectionImage = text.mirrored(false, true).copy(0, 0, text.width(), cut);
    _reflectionImage.setDevicePixelRatio(scale);
}

void OrvikWordmark::paint(QPainter *painter)
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The text's shape is rasterised once per size; a frame of the shine only colours that mask.
    if (_mask.isNull() || _mask.devicePixelRatio() != scale) {
        _mask = QImage(QSize(int(std::ceil(_textWidth * scale)), int(std::ceil(_size * scale))),
                       QImage::Format_ARGB32_Premultiplied);
        _mask.fill(Qt::transparent);
        QPainter p(&_mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(_text, Qt::white);
        p.end();
        _mask.setDevicePixelRatio(scale);
    }

    QLinearGradient shine(0, 0, _textWidth, _size);
    for (const WordmarkShine::Stop &stop : _stops) {
        const QColor color = stop.tone == WordmarkShine::Tone::Highlight ? _highlight
                             : stop.tone == WordmarkShine::Tone::End     ? _end
                                                                         : _base;
        shine.setColorAt(stop.position, color);
    }
    // The gradient, cut to the text's shape by the mask, straight on the item's own surface: no
    // image or paint engine is made per frame.
    painter->save();
    painter->setClipRect(QRectF(0, 0, _textWidth, _size));
    painter->fillRect(QRectF(0, 0, _textWidth, _size), shine);
    painter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter->drawImage(QPointF(0, 0), _mask);
    painter->restore();

    if (_reflection) {
        if (_reflectionImage.isNull() || _reflectionImage.devicePixelRatio() != scale)
            _makeReflection(scale);
        painter->drawImage(QPointF(0, _size), _reflectionImage);
    }
}
