#pragma once

// What the view tests share: a store holding the language and theme, the module loaded from the
// run tree as the host loads it, QML warnings as failures, finding and clicking what is shown, and a
// colour comparison.

#include "still_frame.h"
#include "store/preference_store.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace view_harness {

// What the QML engine says about a file of the module: an error in a binding, an unknown
// property, a type that failed to load.
inline QRegularExpression qmlWarning()
{
    return QRegularExpression(QStringLiteral(R"(\.qml(:\d+)*: |^QML |^qml: )"));
}

// Makes every QML warning from here to the end of the current test function a failure. Called by
// loadMain for the function that loads the module, and by each view test's init() for the rest.
inline void failOnQmlWarnings()
{
    QTest::failOnWarning(qmlWarning());
}

// Writes the store an earlier run left (language, theme mode, and unless this is a first start,
// terms accepted) into folder and points the client's store and data folder there.
inline bool useStore(const QString &folder, const QString &language, int themeMode, bool termsAccepted = true)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(PreferenceStore::fileName)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("{\"orvikvpn.locale\":\"%1\",\"orvikvpn.themeMode\":%2%3}")
                   .arg(language)
                   .arg(themeMode)
                   .arg(termsAccepted ? QStringLiteral(",\"orvikvpn.agreedTermsVersion\":999") : QString())
                   .toUtf8());
    file.close();
    qputenv("ORVIKVPN_PREFS_DIR", folder.toUtf8());
    qputenv("LOCALAPPDATA", folder.toUtf8());
    return true;
}

// A window with the module's root at 420 × 760 whose properties theme, colors and navigator hold
// the module's singletons. Null when the run tree or the module is missing.
inline QQuickWindow *loadMain(QQmlApplicationEngine &engine)
{
    const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
    if (runTree.isEmpty())
        return nullptr;
    if (QTest::currentTestFunction())
        failOnQmlWarnings();
    watchAnimations();
    engine.addImportPath(QDir(runTree).filePath(QStringLiteral("data/qml")));
    engine.loadData("import QtQuick\nimport QtQuick.Window\nimport OrvikVpn\n"
                    "Window {\n"
                    "    property QtObject theme: OrvikTheme\n"
                    "    property QtObject colors: OrvikColors\n"
                    "    property QtObject navigator: Navigator\n"
                    "    title: main.title; width: 420; height: 760; visible: true\n"
                    "    Main { id: main; anchors.fill: parent }\n"
                    "}\n");
    auto *window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    // The root view loads behind the first frame; tests start once it is there, with its first
    // screen pushed.
    if (window &&
        !QTest::qWaitFor([&] { return window->findChild<QQuickItem *>(QStringLiteral("orvikVpnApp")) != nullptr; },
                         20000))
        return nullptr;
    return window;
}

// The first visible item of that name in the window, or null.
inline QQuickItem *visibleItem(QQuickWindow *window, const QString &name)
{
    for (QQuickItem *i : window->findChildren<QQuickItem *>(name))
        if (i->isVisible())
            return i;
    return nullptr;
}

// The shown items of that name, in the order they are drawn; a repeater's items are found through
// the item tree, which holds them.
inline QList<QQuickItem *> shownItems(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> shown;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *i) {
        if (!i->isVisible())
            return;
        if (i->objectName() == name)
            shown << i;
        for (QQuickItem *child : i->childItems())
            walk(child);
    };
    walk(window->contentItem());
    return shown;
}

// A click at the middle of target, where a person would click it.
inline void clickCentre(QQuickWindow *window, QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window, button, {}, centre.toPoint());
}

// The text of the first visible item of that name, or a note that none is shown.
inline QString shownText(QQuickWindow *window, const QString &name)
{
    QQuickItem *i = visibleItem(window, name);
    return i ? i->property("text").toString() : QStringLiteral("<%1 not shown>").arg(name);
}

// The largest difference of the red, green and blue channels.
inline int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// A typed value the screens read (a gadget such as the connect pill's look) as a map of its
// properties; empty for anything else.
inline QVariantMap fields(const QVariant &value)
{
    QVariantMap map;
    const QMetaObject *meta = value.metaType().metaObject();
    if (!meta || !(value.metaType().flags() & QMetaType::IsGadget))
        return map;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        map.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).readOnGadget(value.constData()));
    return map;
}

} // namespace view_harness
