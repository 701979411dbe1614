#pragma once

#include <QQuickImageProvider>

// Pictures of the kit's shadows, "image://orvikshadow/<kind>/<strength>/<width>x<height>/<radius>"
// with kind dark, light (the soft shadow of a glass surface) or toast. The engine keeps each
// picture while it is shown, so a card's shadow is made once per size and theme.
class ShadowProvider : public QQuickImageProvider
{
public:
    static constexpr const char *id = "orvikshadow";

    ShadowProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};
