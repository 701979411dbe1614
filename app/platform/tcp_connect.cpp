#include "tcp_connect.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <qcoro/qcorosignal.h>

QCoro::Task<bool> TcpConnect::open(QTcpSocket *socket, QString host, quint16 port, std::chrono::milliseconds limit,
                                   QAbstractSocket::SocketError *error)
{
    const QDeadlineTimer deadline(limit);
    socket->connectToHost(host, port);
    // Name lookup and connecting are both inside the limit; an error returns the socket to unconnected.
    bool timedOut = false;
    while (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0 || !co_await qCoro(socket, &QAbstractSocket::stateChanged, left)) {
            timedOut = true;
            break;
        }
    }
    const bool connected = socket->state() == QAbstractSocket::ConnectedState;
    if (!connected) {
        if (error)
            *error = timedOut ? QAbstractSocket::SocketTimeoutError : socket->error();
        socket->abort();
    }
    co_return connected;
}
