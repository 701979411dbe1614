/*
 * Paints the shadows of a rounded box into one transparent picture. Each shadow is drawn as an
 * opaque shape into an alpha mask, blurred there, used to cut out a layer of its colour, and laid
 * over the result. The blur runs three box blurs, each first along rows and then along columns, so
 * its cost per pixel does not grow with the radius.
 */
#include "core/shadow_image.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Widths of three box blurs whose sum approximates a Gaussian of sigma.
std::array<int, 3> boxSizes(double sigma)
{
    // The width three equal boxes would need; it is at least 1, so the odd width below it is too.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    // Odd widths keep each box centred on its pixel.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many of the three take the smaller width so that the total variance comes closest. Sigma
    // 2 gives ideal 4.12, widths 3 and 5, m = 1.5, rounded to 2: boxes of 3, 3 and 5.
    const double m = (12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
    const int smaller = int(std::lround(m));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[std::size_t(i)] = i < smaller ? lower : upper;
    return sizes;
}

// One running-sum box blur of `radius` along a line of n values with stride step.
void boxLine(const float *in, float *out, int n, int step, int radius)
{
    // Always the full width, even at the borders, so the picture fades out there.
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    // Outside the picture counts as empty.
    for (int i = 0; i <= radius && i < n; ++i)
        sum += in[i * step];
    for (int i = 0; i < n; ++i) {
        out[i * step] = sum * scale;
        const int add = i + radius + 1;
        const int drop = i - radius;
        if (add < n)
            sum += in[add * step];
        // Reads an input position whose output is already written, so in and out must be separate
        // buffers.
        if (drop >= 0)
            sum -= in[drop * step];
    }
}

} // namespace

void ShadowImage::blurAlpha(QImage &alpha, double sigma)
{
    // Beyond this point the picture is read as one byte per pixel.
    if (sigma <= 0 || alpha.isNull())
        return;
    const int w = alpha.width();
    const int h = alpha.height();
    std::vector<float> a(std::size_t(w) * std::size_t(h));
    std::vector<float> b(a.size());
    for (int y = 0; y < h; ++y) {
        const uchar *line = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[std::size_t(y) * std::size_t(w) + std::size_t(x)] = line[x];
    }
    // Rows go from a to b and columns from b back to a, so every round starts and ends in a.
    for (const int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        for (int y = 0; y < h; ++y)
            boxLine(a.data() + std::size_t(y) * std::size_t(w), b.data() + std::size_t(y) * std::size_t(w), w, 1,
                    radius);
        for (int x = 0; x < w; ++x)
            boxLine(b.data() + x, a.data() + x, h, w, radius);
    }
    // Rounding happens only here, after all three rounds; the clamp catches drift in the running
    // sums.
    for (int y = 0; y < h; ++y) {
        uchar *line = alpha.scanLine(y);
        for (int x = 0; x < w; ++x)
            line[x] = uchar(std::clamp(std::lround(a[std::size_t(y) * std::size_t(w) + std::size_t(x)]), 0L, 255L));
    }
}

QImage ShadowImage::render(QSize box, double radius, const QList<KitStyle::Shadow> &shadows)
{
    const int margin = KitStyle::shadowMargin(shadows);
    const QSize size = box + QSize(2 * margin, 2 * margin);
    if (box.isEmpty())
        return {};
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter out(&result);
    for (const KitStyle::Shadow &s : shadows) {
        // Skipped in drawing, though its reach still counts in the margin.
        if (s.color.alpha() == 0)
            continue;
        QImage alpha(size, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter p(&alpha);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            // With margin 61, a vertical offset of 10 and a spread of 1, the shape's top lies at
            // 70.
            const QRectF shape = QRectF(QPointF(margin + s.dx, margin + s.dy), QSizeF(box))
                                     .adjusted(-s.spread, -s.spread, s.spread, s.spread);
            // A negative spread can use up the box: -2 on a 4-pixel side leaves 0, and the mask
            // stays empty.
            if (shape.isValid()) {
                // Corners grow with the spread but stop at half the shorter side.
                const double r = std::max(0.0, std::min({radius + s.spread, shape.width() / 2, shape.height() / 2}));
                p.drawRoundedRect(shape, r, r);
            }
        }
        blurAlpha(alpha, KitStyle::blurSigma(s.blur));
        QImage layer(size, QImage::Format_ARGB32_Premultiplied);
        layer.fill(s.color);
        {
            QPainter p(&layer);
            // Keeps the layer's colour in proportion to the mask's alpha.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, alpha);
        }
        // Later shadows in the list land on top of earlier ones.
        out.drawImage(0, 0, layer);
    }
    return result;
}
