/*
 * Works out where the window goes, at first start or from a saved place, and turns a place into
 * JSON text and back. firstPlace and restored share one order: fitted settles the content size,
 * then keptInside moves it, with the frame counted in both. Before that, restored uses gripOn to
 * choose a screen. It is plain arithmetic on the rectangles passed in and keeps no state.
 */
#include "ui/view/window_placement.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The frame's outer rectangle around a content rectangle.
QRect framed(const QRect &content, const QMargins &frame)
{
    return content.marginsAdded(frame);
}

// Moves a content rectangle as little as needed to bring its frame inside area (its top-left
// first when it cannot fit).
QRect keptInside(QRect content, const QRect &area, const QMargins &frame)
{
    const QRect outer = framed(content, frame);
    int dx = 0;
    int dy = 0;
    // With an area 1920 wide from 0 and no side frame, content 1280 wide at x = 1000 ends at 2279,
    // so dx = 1919 - 2279 = -360 and it lands at 640.
    if (outer.right() > area.right())
        dx = area.right() - outer.right();
    // Checked last and with dx included, so the left edge wins when the frame is wider than the
    // area.
    if (outer.left() + dx < area.left())
        dx = area.left() - outer.left();
    if (outer.bottom() > area.bottom())
        dy = area.bottom() - outer.bottom();
    if (outer.top() + dy < area.top())
        dy = area.top() - outer.top();
    content.translate(dx, dy);
    return content;
}

QSize fitted(const QSize &wanted, const QRect &available, const QMargins &frame)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize least = WindowPlacement::minimumFor(available, frame);
    // In an area of 1366 x 728 with a 32 pixel top frame the room is 1366 x 696, so 1280 x 720
    // becomes 1280 x 696.
    return QSize(std::max(least.width(), std::min(wanted.width(), room.width())),
                 std::max(least.height(), std::min(wanted.height(), room.height())));
}

// How much of the title bar (the frame's top, or the content's top strip without a frame) lies on area.
QRect gripOn(const QRect &content, const QRect &area, const QMargins &frame)
{
    const int barHeight = std::max(frame.top(), 24);
    const QRect bar(content.left() - frame.left(), content.top() - std::max(frame.top(), 0),
                    content.width() + frame.left() + frame.right(), barHeight);
    return bar.intersected(area);
}

} // namespace

QSize WindowPlacement::minimumFor(const QRect &available, const QMargins &frame)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    // The floor of 1 keeps the size valid when the frame takes up the whole area and room is zero
    // or negative.
    return QSize(std::max(1, std::min(minimumSize.width(), room.width())),
                 std::max(1, std::min(minimumSize.height(), room.height())));
}

QRect WindowPlacement::firstPlace(const QRect &available, const QMargins &frame)
{
    const QSize size = fitted(preferredSize, available, frame);
    const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());
    // The frame is centred, not the content: in 1920 x 1040 with a 32 pixel top, y = (1040 - 752)
    // / 2 + 32 = 176.
    const QPoint corner(available.left() + (available.width() - outer.width()) / 2 + frame.left(),
                        available.top() + (available.height() - outer.height()) / 2 + frame.top());
    return keptInside(QRect(corner, size), available, frame);
}

std::optional<WindowPlacement::Place> WindowPlacement::restored(const Place &saved, const QList<Screen> &screens,
                                                                const QMargins &frame)
{
    if (!saved.geometry.isValid() || screens.isEmpty())
        return std::nullopt;
    // The screen under the most of the title bar; the one it was saved on wins a tie.
    const Screen *best = nullptr;
    int bestArea = 0;
    for (const Screen &s : screens) {
        const QRect grip = gripOn(saved.geometry, s.available, frame);
        if (grip.width() < gripWidth || grip.height() < gripHeight)
            continue;
        const int area = grip.width() * grip.height();
        // area is at least 64 * 8 = 512 here, so the first screen to pass beats the initial 0. The
        // saved name counts only between equal areas, as with mirrored screens.
        if (area > bestArea || (area == bestArea && s.name == saved.screen)) {
            best = &s;
            bestArea = area;
        }
    }
    if (!best)
        return std::nullopt;
    Place place = saved;
    place.screen = best->name;
    // Size comes before position, because keptInside measures the frame around the new size.
    place.geometry.setSize(fitted(saved.geometry.size(), best->available, frame));
    place.geometry = keptInside(place.geometry, best->available, frame);
    return place;
}

QString WindowPlacement::toText(const Place &place)
{
    const QJsonObject o{
        {QStringLiteral("x"), place.geometry.x()},         {QStringLiteral("y"), place.geometry.y()},
        {QStringLiteral("width"), place.geometry.width()}, {QStringLiteral("height"), place.geometry.height()},
        {QStringLiteral("maximised"), place.maximised},    {QStringLiteral("screen"), place.screen}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::optional<WindowPlacement::Place> WindowPlacement::fromText(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    for (const char *key : {"x", "y", "width", "height"})
        if (!o.value(QLatin1String(key)).isDouble())
            return std::nullopt;
    Place place;
    // toInt gives 0 for a number that is not whole, so a width of 12.5 becomes 0 and fails isValid
    // below.
    place.geometry = QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
                           o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt());
    if (!place.geometry.isValid())
        return std::nullopt;
    // These two may be absent: they then read as false and an empty name.
    place.maximised = o.value(QStringLiteral("maximised")).toBool();
    place.screen = o.value(QStringLiteral("screen")).toString();
    return place;
}
