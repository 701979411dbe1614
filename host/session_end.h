#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the client when the user's session ends the same way as closing its window, so the core is
// stopped and the user's proxy restored first: SIGTERM, SIGINT and SIGHUP on Unix, log-off and
// shutdown (WM_QUERYENDSESSION, WM_ENDSESSION) on Windows.
class SessionEnd : public QObject
{
    Q_OBJECT

public:
    explicit SessionEnd(QObject *parent = nullptr);
    ~SessionEnd() override;

Q_SIGNALS:
    // Close the window now. On Windows the message that asked is answered only once the
    // application has quit, since Windows may end the process right after.
    void endRequested();

private:
#ifdef Q_OS_WIN
    class Filter;
    void _endAndWait();
    Filter *_filter = nullptr;
    bool _ended = false;
#else
    void _onSignal();
    QSocketNotifier *_notifier = nullptr;
#endif
};
