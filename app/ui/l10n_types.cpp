#include "l10n_types.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>

Localizer *LocalizerForeign::create(QQmlEngine *engine, QJSEngine *)
{
    auto *localizer = &Localizer::instance();
    QJSEngine::setObjectOwnership(localizer, QJSEngine::CppOwnership);
    // English keeps the platform's user-interface font; Burmese gets a font that has its script.
    localizer->setFontFamilies(QGuiApplication::font().family(),
                               Localizer::pickBurmeseFamily(QFontDatabase::families()));
    localizer->addEngine(engine);
    return localizer;
}
