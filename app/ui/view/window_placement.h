#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Where the window opens and how small it may get. All sizes are logical pixels of the screen
// concerned (Qt's device-independent pixels), content sizes without the window manager's frame;
// `frame` is the frame's thickness on each side.
class WindowPlacement
{
public:
    WindowPlacement() = delete;

    // The window's size at its first start, when the screen holds it.
    static constexpr QSize preferredSize{1280, 720};
    // Below this the screens scroll rather than squeeze; also the window manager's minimum.
    static constexpr QSize minimumSize{380, 640};
    // A saved place counts as on a screen when this much of its title bar lies on that screen's
    // available area, so the user can still take hold of it.
    static constexpr int gripWidth = 64;
    static constexpr int gripHeight = 8;
    // The frame a window is assumed to have before the window manager has framed it.
    static constexpr QMargins assumedFrame{0, 32, 0, 0};

    struct Screen
    {
        QString name;
        QRect available;
    };

    struct Place
    {
        QRect geometry; // the content's place in the virtual desktop
        bool maximised = false;
        QString screen;
    };

    // The minimum content size for a screen: the minimum above, less where the screen cannot hold it.
    static QSize minimumFor(const QRect &available, const QMargins &frame);
    // The first start: the preferred size when the available area holds it with its frame, else
    // the largest that fits (never below minimumFor), centred on the area.
    static QRect firstPlace(const QRect &available, const QMargins &frame);
    // A saved place brought back: on the screen it was on when that screen is still there, else on
    // the screen its title bar lies on; shrunk and moved as little as needed to fit that screen.
    // Nothing when the title bar lies on no current screen or the place is not a place at all.
    static std::optional<Place> restored(const Place &saved, const QList<Screen> &screens, const QMargins &frame);

    // The saved form in the store, and back; nothing for text that is not a saved place.
    static QString toText(const Place &place);
    static std::optional<Place> fromText(const QString &text);
};
