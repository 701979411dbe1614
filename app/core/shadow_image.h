#pragma once

#include "core/kit_style.h"

#include <QImage>
#include <QList>
#include <QSize>

// The shadows of a rounded box as one picture, made once per box size and drawn as a plain
// texture afterwards: nothing is blurred while frames are drawn.
class ShadowImage
{
public:
    ShadowImage() = delete;

    // A picture of box plus KitStyle::shadowMargin on every side; the box's top-left corner sits
    // at (margin, margin). Each shadow is the box grown by its spread, moved by its offset and
    // blurred with a Gaussian of the shadow's sigma, in the shadow's colour.
    static QImage render(QSize box, double radius, const QList<KitStyle::Shadow> &shadows);
    // A Gaussian blur of an 8-bit alpha picture, as three box blurs.
    static void blurAlpha(QImage &alpha, double sigma);
};
