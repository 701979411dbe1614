#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

// Latency probes timed on a thread of their own. On the GUI thread a connect that completes in
// a millisecond is only seen once the window has finished its frame, so the window's own stalls
// would be measured with it and close servers would rank at random. The probe thread runs its
// own event loop: the stopwatch starts just before the connect and stops when the connect
// completes, whatever the window is doing. Up to the latency pool's ten probes share it.
class ProbeThread
{
public:
    ProbeThread() = delete;

    // Milliseconds to open a TCP connection to host:port (name resolution included), at least 1;
    // -1 when it is refused, not resolved or not open within `limit`. Never through a proxy.
    static QCoro::Task<int> tcpConnect(QString host, quint16 port, std::chrono::milliseconds limit);
};
