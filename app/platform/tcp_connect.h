#pragma once

#include <QAbstractSocket>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

class QTcpSocket;

// Opens a TCP connection and reports the outcome as soon as it is known: connected, refused, not
// resolved, or the limit passed (the attempt is then aborted).
class TcpConnect
{
public:
    // `error`, when given, receives why the attempt failed (SocketTimeoutError when the limit
    // passed); it is left alone on success.
    static QCoro::Task<bool> open(QTcpSocket *socket, QString host, quint16 port, std::chrono::milliseconds limit,
                                  QAbstractSocket::SocketError *error = nullptr);
};
