#pragma once

// The localizer as a QML singleton: screens read `Localizer.isMyanmar`, `Localizer.fontFamily`,
// `Localizer.lineHeight` and look texts up with qsTrId("key").

#include "l10n/localizer.h"

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

struct LocalizerForeign
{
    Q_GADGET
    QML_FOREIGN(Localizer)
    QML_NAMED_ELEMENT(Localizer)
    QML_SINGLETON

public:
    static Localizer *create(QQmlEngine *engine, QJSEngine *);
};
