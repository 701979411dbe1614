#pragma once

#include "ui/view/window_placement.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRect>
#include <QWindow>
#include <QtQml/qqml.h>

class PreferenceStore;

// Gives the client's window its place: the one it had when it was last closed (size, position,
// maximised, screen) when that is still on a screen, else a first place that fits the screen
// under the pointer. Also the window manager's minimum size. The place is kept in the store
// whenever the window closes or hides and when the application ends.
class WindowPlace : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    static constexpr const char *storeKey = "windowPlace";

    explicit WindowPlace(QObject *parent = nullptr);
    ~WindowPlace() override;

    QWindow *window() const { return _window; }
    void setWindow(QWindow *window);

    // Tests give a store of their own.
    void setStore(PreferenceStore *store) { _store = store; }

    // Places the window as the store and the screens say; the host calls it again just before it
    // shows the window, when the frame may be known.
    Q_INVOKABLE void place();
    // Keeps the window's current place in the store, written at once.
    Q_INVOKABLE void save();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void windowChanged();

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void _track();
    QMargins _frame() const;
    PreferenceStore *_storeOrShared() const;

    QPointer<QWindow> _window;
    PreferenceStore *_store = nullptr;
    // The window's last place while neither maximised nor minimised: what a maximised window
    // comes back to.
    QRect _normal;
    bool _complete = false;
    bool _placed = false;
    // The frame the place was worked out with, and whether the window manager's own was seen.
    QMargins _placedFrame;
    bool _frameSeen = false;
};
