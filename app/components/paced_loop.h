#pragma once

#include <QQuickItem>
#include <QtQml/qqml.h>

class FrameTicker;

// An endless loop from 0 to 1 for the decorations, in place of a repeating animation: it moves
// only while it runs, is shown and its window can be seen, at the decorations' shared pace (see
// FrameTicker). Its position follows the time since it first ran, so pausing it, by hiding it or
// by `running`, never restarts its motion: back on screen it stands where it would have stood.
class PacedLoop : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // Whether its owner wants it to move; it also needs to be shown and its window seen.
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    // One loop in milliseconds; alternating, each way takes this long.
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    // 0 to 1 and back to 0 instead of restarting at 0.
    Q_PROPERTY(bool alternate READ alternate WRITE setAlternate NOTIFY alternateChanged)
    Q_PROPERTY(qreal position READ position NOTIFY positionChanged)
    // Whether it moves now: running, shown and seen.
    Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)

public:
    explicit PacedLoop(QQuickItem *parent = nullptr);

    bool running() const { return _running; }
    void setRunning(bool running);
    int duration() const { return _duration; }
    void setDuration(int ms);
    bool alternate() const { return _alternate; }
    void setAlternate(bool alternate);
    qreal position() const { return _position; }
    bool moving() const;

    // Starts the loop over from 0 now.
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void runningChanged();
    void durationChanged();
    void alternateChanged();
    void positionChanged();
    void movingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void _updateTicker();
    void _onFrame();

    FrameTicker *_ticker = nullptr;
    bool _running = true;
    int _duration = 1000;
    bool _alternate = false;
    qreal _position = 0;
    // The sky clock's time when it first ran; negative until then.
    double _origin = -1;
};
