#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <utility>

// Awaits one emission of `signal` by `object`, or the end of `object`, whichever comes first;
// true when the signal came. A coroutine that waits on its owner this way ends with it: a plain
// signal wait would stay suspended for good once its sender is gone, and its frame would never be
// freed. After a false result the coroutine must not touch the object again.
template <typename T, typename... Args> class SignalOrGone
{
public:
    SignalOrGone(T *object, void (T::*signal)(Args...)) : _object(object), _signal(signal) {}
    // Moved only before it waits (the compiler keeps the awaited value in the coroutine's frame).
    SignalOrGone(SignalOrGone &&other) noexcept : _object(other._object), _signal(other._signal) {}
    SignalOrGone(const SignalOrGone &) = delete;
    SignalOrGone &operator=(const SignalOrGone &) = delete;
    ~SignalOrGone()
    {
        QObject::disconnect(_fired);
        QObject::disconnect(_gone);
    }

    bool await_ready() const noexcept { return _object.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        _waiting = waiting;
        // Queued, as the coroutine library's own signal waits are: the waiting coroutine goes on
        // after the code that emitted, not inside it.
        _fired = QObject::connect(
            _object.data(), _signal, _object.data(), [this](Args...) { _finish(true); }, Qt::QueuedConnection);
        // Told while the object is being destroyed: the coroutine goes on at once, finds its
        // owner gone and returns.
        _gone = QObject::connect(_object.data(), &QObject::destroyed, [this] { _finish(false); });
    }
    bool await_resume() const noexcept { return _signalled; }

private:
    void _finish(bool signalled)
    {
        QObject::disconnect(_fired);
        QObject::disconnect(_gone);
        _signalled = signalled;
        if (auto waiting = std::exchange(_waiting, {}))
            waiting.resume();
    }

    QPointer<T> _object;
    void (T::*_signal)(Args...);
    QMetaObject::Connection _fired;
    QMetaObject::Connection _gone;
    std::coroutine_handle<> _waiting;
    bool _signalled = false;
};
