#include "still_frame.h"

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QBasicTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QTimerEvent>
#include <QtQuickTest/quicktest.h>

#include <atomic>

namespace view_harness {

namespace {

// Advances the animations every 16 ms while the animation timer wants it to, as the default
// driver does. The timer starts it while any animation or QML timer runs and stops it once none
// does, which is what isRunning() then tells.
class WatchedDriver : public QAnimationDriver
{
protected:
    void start() override
    {
        QAnimationDriver::start();
        _tick.start(16, Qt::PreciseTimer, this);
    }
    void stop() override
    {
        _tick.stop();
        QAnimationDriver::stop();
    }
    void timerEvent(QTimerEvent *event) override
    {
        if (event->timerId() == _tick.timerId())
            advance();
        else
            QAnimationDriver::timerEvent(event);
    }

private:
    QBasicTimer _tick;
};

WatchedDriver *driver = nullptr;

QString describe(const QObject *o)
{
    QString where;
    for (const QObject *p = o; p && where.isEmpty(); p = p->parent())
        where = p->objectName();
    return QStringLiteral("%1 (in %2)")
        .arg(QLatin1String(o->metaObject()->className()), where.isEmpty() ? QStringLiteral("?") : where);
}

struct Motion
{
    QStringList ending;
    // Something runs on that does not end by itself soon: the driver runs anyway.
    bool endless = false;
};

// The longest one-shot timer that counts as the start of an entrance.
constexpr int entranceTimerLimitMs = 1000;

// A QML Loader's and an image's status "Loading".
constexpr int loadingStatus = 2;

void scan(QObject *o, QSet<QObject *> &seen, Motion &motion)
{
    if (seen.contains(o))
        return;
    seen.insert(o);
    if (o->inherits("QQuickAbstractAnimation")) {
        // Only an animation started on its own says it runs; its group's members do not.
        if (o->property("running").toBool() && !o->property("paused").toBool()) {
            if (o->property("loops").toInt() < 0)
                motion.endless = true;
            else
                motion.ending << describe(o);
        }
    } else if (const auto *animation = qobject_cast<QAbstractAnimation *>(o)) {
        if (animation->state() == QAbstractAnimation::Running) {
            if (animation->duration() < 0 || animation->loopCount() < 0)
                motion.endless = true;
            else
                motion.ending << describe(o);
        }
    } else if (o->inherits("QQmlTimer")) {
        // A short one-shot timer starts an entrance; a longer one (a toast's time on screen, the
        // splash screen's least time) or a repeating one keeps what is shown as it is meanwhile.
        if (o->property("running").toBool()) {
            if (o->property("repeat").toBool() || o->property("interval").toInt() > entranceTimerLimitMs)
                motion.endless = true;
            else
                motion.ending << describe(o);
        }
    } else if (o->inherits("QQuickTransition")) {
        if (o->property("running").toBool())
            motion.ending << describe(o);
    } else if (o->inherits("QQuickStackView")) {
        if (o->property("busy").toBool())
            motion.ending << describe(o);
    } else if (o->inherits("QQuickLoader") || o->inherits("QQuickImageBase")) {
        if (o->property("status").toInt() == loadingStatus)
            motion.ending << describe(o) + QStringLiteral(" loading");
    } else if (o->inherits("PacedLoop")) {
        if (o->property("moving").toBool())
            motion.endless = true;
    }
    // Items made by repeaters and views are found through the item tree, the rest through the
    // object tree.
    if (auto *item = qobject_cast<QQuickItem *>(o))
        for (QQuickItem *child : item->childItems())
            scan(child, seen, motion);
    for (QObject *child : o->children())
        scan(child, seen, motion);
}

} // namespace

void watchAnimations()
{
    if (driver)
        return;
    driver = new WatchedDriver;
    driver->install();
}

QStringList stillMoving(QQuickWindow *window)
{
    QStringList moving;
    if (QQuickTest::qIsPolishScheduled(window))
        moving << QStringLiteral("a polish pending");
    QSet<QObject *> seen;
    Motion motion;
    scan(window->contentItem(), seen, motion);
    moving += motion.ending;
    // The driver runs while any animation does, those the scene does not show as running too (a
    // Behavior's). With an endless one in the scene it always runs; then the scene alone tells.
    if (driver && driver->isRunning() && !motion.endless && motion.ending.isEmpty())
        moving << QStringLiteral("an animation outside the scene's running ones (a Behavior's?)");
    return moving;
}

bool waitForStill(QQuickWindow *window, int timeoutMs)
{
    // Counted on the render thread where there is one.
    auto frames = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    window->update();
    const bool still = QTest::qWaitFor([&] { return *frames > 0 && stillMoving(window).isEmpty(); }, timeoutMs);
    QObject::disconnect(counting);
    if (!still)
        qWarning().noquote() << QStringLiteral("Still moving after %1 ms (%2 frames): %3")
                                    .arg(timeoutMs)
                                    .arg(frames->load())
                                    .arg(stillMoving(window).join(QStringLiteral(", ")));
    return still;
}

} // namespace view_harness
