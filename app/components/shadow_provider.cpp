/*
 * Serves shadow pictures by an id of four parts split by slashes: two that pick the shadows, a box
 * written like 200x80, and a number passed on to the renderer.
 */
#include "shadow_provider.h"

#include "core/kit_style.h"
#include "core/shadow_image.h"
#include "orvik_kit.h"

ShadowProvider::ShadowProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage ShadowProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    QImage image;
    if (parts.size() == 4) {
        const QStringList box = parts[2].split(QLatin1Char('x'));
        // A missing or unreadable number becomes 0, which the size check below turns away.
        const QSize boxSize(box.value(0).toInt(), box.value(1).toInt());
        const QList<KitStyle::Shadow> shadows = OrvikKit::shadowsOf(parts[0], parts[1].toDouble());
        if (!shadows.isEmpty() && boxSize.width() > 0 && boxSize.height() > 0 && boxSize.width() <= 8192 &&
            boxSize.height() <= 8192)
            image = ShadowImage::render(boxSize, parts[3].toDouble(), shadows);
    }
    // An id that yields no picture gets one transparent pixel instead of a null image.
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    if (size)
        *size = image.size();
    return image;
}
