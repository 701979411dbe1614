#pragma once

#include <QStringList>

class QQuickWindow;

namespace view_harness {

// Drives the process's animations in place of the default driver, at the same pace, so a test can
// tell whether any runs. Installed by loadMain before the first window exists; harmless to call
// again.
void watchAnimations();

// What still moves in the window's scene on its own accord and will stop by itself: animations
// and transitions that end, one-shot timers, a stack view between pages, a picture or a loader
// still loading, a polish pending. Endless motion (spinners, the decorations' loops) is left out.
// Empty when the scene is at rest.
QStringList stillMoving(QQuickWindow *window);

// Waits until the window shows a change through: a frame has been drawn since the call and nothing
// in stillMoving remains. False, with a warning naming what kept moving, after timeoutMs.
bool waitForStill(QQuickWindow *window, int timeoutMs = 30000);

} // namespace view_harness
