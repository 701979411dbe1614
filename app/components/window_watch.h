#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>

class QQuickWindow;

// What the endless decorations of one window need to know about it: whether anyone can see it
// (shown, not minimised, exposed, and on X11 not wholly covered by other windows, which X tells
// only windows that ask) and whether the processor draws its frames (the software renderer, or
// OpenGL on a rasteriser without a graphics card). One per window, made on first use.
class WindowWatch : public QObject
{
    Q_OBJECT

public:
    static WindowWatch *of(QQuickWindow *window);

    bool seen() const { return _seen; }
    // X11 told that other windows cover it wholly (or no longer do).
    void setObscured(bool obscured);
    bool drawnByProcessor() const;

Q_SIGNALS:
    // Seen or not, or the drawing learnt to be the processor's.
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowWatch(QQuickWindow *window);
    void _update();
    void _learnRenderer();
    void _askForCoverage();

    QPointer<QQuickWindow> _window;
    bool _seen = false;
    bool _obscured = false;
    // The native window that was asked to report its coverage.
    quintptr _askedWindow = 0;
    // -1 not known yet, else whether OpenGL runs on the processor; written by the render thread.
    std::atomic<int> _processorGl{-1};
};
