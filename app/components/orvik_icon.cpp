/*
 * Draws an icon or picture at the item's size in device pixels. Setters record what to show and
 * ask for a repaint; paint resolves the path and gets the finished image from picture, which keeps
 * results in a cache shared by the process. SVG files are fitted whole into the box, other formats
 * cover it, and a valid tint then recolours either.
 */
#include "orvik_icon.h"

#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSvgRenderer>

namespace {

// Holds every input that changes the pixels, or two different pictures would share an entry. An
// unset tint is "own", which differs from a transparent black one, "0".
QString cacheKey(const QString &path, QSize pixels, const QColor &tint, qreal radius)
{
    return QStringLiteral("%1|%2x%3|%4|%5")
        .arg(path)
        .arg(pixels.width())
        .arg(pixels.height())
        .arg(tint.isValid() ? QString::number(tint.rgba(), 16) : QStringLiteral("own"))
        .arg(radius);
}

} // namespace

OrvikIcon::OrvikIcon(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Icons are drawn at the kit's sizes; a 24 unit box until told otherwise.
    setImplicitSize(24, 24);
}

void OrvikIcon::setName(const QString &name)
{
    if (name == _name)
        return;
    _name = name;
    // Done before sourceChanged, so its handlers read a loaded value that matches the new path.
    _checkLoaded();
    Q_EMIT sourceChanged();
    update();
}

void OrvikIcon::setSource(const QUrl &source)
{
    if (source == _source)
        return;
    _source = source;
    _checkLoaded();
    Q_EMIT sourceChanged();
    update();
}

void OrvikIcon::setColor(const QColor &color)
{
    if (color == _color)
        return;
    _color = color;
    Q_EMIT colorChanged();
    update();
}

void OrvikIcon::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, _radius))
        return;
    _radius = radius;
    Q_EMIT radiusChanged();
    update();
}

QString OrvikIcon::pathOf(const QUrl &source)
{
    if (source.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + source.path();
    if (source.isLocalFile())
        return source.toLocalFile();
    return source.toString();
}

QString OrvikIcon::_path() const
{
    // A name wins over a source when both are set.
    if (!_name.isEmpty())
        return QStringLiteral(":/OrvikVpn/assets/icons/%1.svg").arg(_name);
    return _source.isEmpty() ? QString() : pathOf(_source);
}

void OrvikIcon::_checkLoaded()
{
    const QString path = _path();
    const bool loaded = !path.isEmpty() && QFile::exists(path);
    if (loaded != _loaded) {
        _loaded = loaded;
        Q_EMIT loadedChanged();
    }
}

QImage OrvikIcon::picture(const QString &path, QSize pixels, const QColor &tint, qreal radius)
{
    if (pixels.isEmpty() || path.isEmpty())
        return {};
    // A few hundred small pictures at most: every icon of a screen at its sizes and colours.
    static QCache<QString, QImage> cache(4 * 1024 * 1024);
    const QString key = cacheKey(path, pixels, tint, radius);
    // Returned by value, so a later eviction cannot take the pixels from the caller.
    if (const QImage *hit = cache.object(key))
        return *hit;

    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), radius, radius);
        p.setClipPath(clip);
    }
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (!svg.isValid())
            return {};
        svg.setAspectRatioMode(Qt::KeepAspectRatio);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
    } else {
        QImageReader reader(path);
        const QImage raster = reader.read();
        if (raster.isNull())
            return {};
        // Covering the box without distortion. A wider picture keeps its left part (a flag's
        // hoist, where its emblem is); a taller one is cut evenly at the top and bottom. A large
        // picture drawn small (the logo) is averaged down, not sampled, so it stays smooth.
        const QSizeF covered = QSizeF(raster.size()).scaled(QSizeF(pixels), Qt::KeepAspectRatioByExpanding);
        // A 30x10 picture in a 24x24 box becomes 72x24 at the origin and loses its right part; a
        // 10x30 one becomes 24x72 at y = -24 and loses 24 rows at each end.
        const QPointF origin(0, (pixels.height() - covered.height()) / 2);
        const QSize coveredPixels = covered.toSize();
        p.drawImage(origin, raster.size() == coveredPixels
                                ? raster
                                : raster.scaled(coveredPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (tint.isValid()) {
        // Keep the drawing's coverage, take the colour.
        p.setClipping(false);
        // Transparent pixels stay transparent under this mode, so the rounded corners survive with
        // the clip off.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), tint);
    }
    p.end();
    // The cost is in bytes, like the cache's limit: a 48x48 icon counts 9216, so about 455 of them
    // fit.
    const qsizetype cost = qsizetype(pixels.width()) * pixels.height() * 4;
    // The cache owns the copy and deletes it at once if it exceeds the whole limit, so the local
    // image is what gets returned. Failed reads return earlier and are tried again at the next
    // paint.
    cache.insert(key, new QImage(image), cost);
    return image;
}

void OrvikIcon::paint(QPainter *painter)
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * dpr).toSize();
    // The radius is in item units and picture works in device pixels: 8 at a ratio of 1.5 becomes
    // 12.
    const QImage image = picture(_path(), pixels, _color, _radius * dpr);
    if (image.isNull())
        return;
    painter->drawImage(QRectF(QPointF(0, 0), size()), image);
}

void OrvikIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // The base class must see the change too. A move without a resize needs no new picture.
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}
