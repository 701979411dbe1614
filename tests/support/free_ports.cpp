#include "free_ports.h"

#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int lowest = 20000; // above the core's fixed ports and the usual services

// One past the highest port to hand out: the start of the ephemeral range.
int ceiling()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int first = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && first > lowest + 1000)
            return first;
    }
    return 32768; // the usual start of that range elsewhere
}

} // namespace

QList<quint16> freePorts(int count)
{
    static const int high = ceiling();
    // All held at once, so the ports are distinct.
    std::vector<std::unique_ptr<QTcpServer>> held;
    QList<quint16> ports;
    for (int attempt = 0; ports.size() < count && attempt < 1000; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(lowest, high));
        if (ports.contains(port))
            continue;
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, port))
            continue;
        ports.append(port);
        held.push_back(std::move(server));
    }
    if (ports.size() < count)
        throw std::runtime_error("no free loopback ports");
    return ports;
}

quint16 freePort()
{
    return freePorts(1).first();
}
