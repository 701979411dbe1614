#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

class QTcpSocket;

// Opens a TCP connection and reports the outcome as soon as it is known: connected, refused, not
// resolved, or the limit passed (the attempt is then aborted).
class TcpConnect
{
public:
    static QCoro::Task<bool> open(QTcpSocket *socket, QString host, quint16 port, std::chrono::milliseconds limit);
};
