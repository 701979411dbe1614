#include "probe_thread.h"

#include "core/tasks.h"
#include "platform/tcp_connect.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QNetworkProxy>
#include <QPromise>
#include <QTcpSocket>
#include <QThread>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The thread and an object living in it that carries the probes' start there. It ends with the
// process; probes still in flight then simply never report.
struct Worker
{
    QThread thread;
    QObject *context = nullptr;

    Worker()
    {
        thread.setObjectName(QStringLiteral("latency probes"));
        context = new QObject;
        context->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
        thread.start();
    }
    ~Worker()
    {
        thread.quit();
        thread.wait();
    }
};

Worker &worker()
{
    static Worker w;
    return w;
}

// Runs on the probe thread.
QCoro::Task<> measure(QString host, quint16 port, std::chrono::milliseconds limit,
                      std::shared_ptr<QPromise<int>> promise)
{
    int result = -1;
    try {
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy); // straight to the server, never through a proxy
        QElapsedTimer timer;
        timer.start();
        const bool connected = co_await TcpConnect::open(&socket, host, port, limit);
        // A server on the local network can answer within the same millisecond; below 1 means
        // "failed" to everyone reading latencies.
        const qint64 elapsed = std::clamp<qint64>(timer.elapsed(), 1, INT_MAX);
        socket.abort();
        result = connected ? int(elapsed) : -1;
    } catch (...) {
        result = -1;
    }
    promise->addResult(result);
    promise->finish();
}

} // namespace

QCoro::Task<int> ProbeThread::tcpConnect(QString host, quint16 port, std::chrono::milliseconds limit)
{
    auto promise = std::make_shared<QPromise<int>>();
    promise->start();
    const QFuture<int> future = promise->future();
    QMetaObject::invokeMethod(
        worker().context,
        [host = std::move(host), port, limit, promise] {
            launch(measure(host, port, limit, promise), "Latency probe failed: ");
        },
        Qt::QueuedConnection);
    if (!future.isFinished()) {
        QFutureWatcher<int> watcher;
        watcher.setFuture(future);
        co_await qCoro(&watcher, &QFutureWatcher<int>::finished);
    }
    co_return future.resultCount() > 0 ? future.resultAt(0) : -1;
}
