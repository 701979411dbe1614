#include "session_end.h"

#include "host_log.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "win/win32_host.h"

#include <QAbstractNativeEventFilter>
#include <QEventLoop>

class SessionEnd::Filter : public QAbstractNativeEventFilter
{
public:
    explicit Filter(SessionEnd *owner) : _owner(owner) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override
    {
        if (type != "windows_generic_MSG")
            return false;
        switch (win32host::classifyMessage(message)) {
        case win32host::HostMessage::queryEndSession:
            // Stopping the core and restoring the proxy runs tools, which Windows still allows
            // while it asks; once the session ends it may refuse to start them.
            _owner->_endAndWait();
            *result = 1;
            return true;
        case win32host::HostMessage::endSession:
            _owner->_endAndWait();
            *result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    SessionEnd *_owner;
};

SessionEnd::SessionEnd(QObject *parent) : QObject(parent), _filter(new Filter(this))
{
    QCoreApplication::instance()->installNativeEventFilter(_filter);
}

SessionEnd::~SessionEnd()
{
    QCoreApplication::instance()->removeNativeEventFilter(_filter);
    delete _filter;
}

void SessionEnd::_endAndWait()
{
    // Every top-level window gets the message; the first one starts the clean-up, and each waits.
    const bool first = !_ended;
    _ended = true;
    qCDebug(lcHost) << "session ends: closing the window";
    QEventLoop loop;
    if (first)
        Q_EMIT endRequested();
    // Quitting the application ends every event loop, this one too; when it has already quit,
    // exec() returns at once.
    loop.exec();
}

#else

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write a byte; the event loop does the rest.
int signalPipe[2] = {-1, -1};
constexpr int endSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[std::size(endSignals)];

extern "C" void onEndSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    if (::write(signalPipe[1], &byte, 1) < 0) {
        // a full pipe already holds a request
    }
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(QObject *parent) : QObject(parent)
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        qWarning() << "Cannot watch for the end of the session";
        return;
    }
    ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    _notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(_notifier, &QSocketNotifier::activated, this, &SessionEnd::_onSignal);

    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &action, &previous[i]);
}

SessionEnd::~SessionEnd()
{
    if (!_notifier)
        return;
    for (std::size_t i = 0; i < std::size(endSignals); ++i)
        ::sigaction(endSignals[i], &previous[i], nullptr);
    delete _notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void SessionEnd::_onSignal()
{
    char bytes[16];
    ssize_t count = 0;
    int signal = 0;
    while ((count = ::read(signalPipe[0], bytes, sizeof bytes)) > 0)
        signal = bytes[count - 1];
    qCDebug(lcHost) << "session ends (signal" << signal << "): closing the window";
    Q_EMIT endRequested();
}

#endif
