#pragma once

// Real proxy servers on loopback for the end-to-end tests: Debian's v2ray with its own inbounds,
// shadowsocks-libev's ss-server and the trojan server, each on a free port, plus a test CA whose
// server certificate is valid for "localhost" and 127.0.0.1. Every process started here runs in a
// process group of its own, dies with the test process, and is killed with its group when its
// object goes.

#include "free_ports.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace e2e {

// Whether something accepts TCP connections on 127.0.0.1:port.
bool answers(quint16 port, int timeoutMs = 250);
// Full path of a program on PATH, empty when missing.
QString program(const QString &name);
// Whether `pid` is a live process (a zombie does not count).
bool alive(qint64 pid);

// A CA and a server certificate signed by it, made with the openssl tool in a temporary folder.
class TestCa
{
public:
    // Throws std::runtime_error with openssl's output when a step fails.
    TestCa();
    QString caFile() const { return _dir.filePath(QStringLiteral("ca.pem")); }
    QString certFile() const { return _dir.filePath(QStringLiteral("server.pem")); }
    QString keyFile() const { return _dir.filePath(QStringLiteral("server.key")); }

private:
    QTemporaryDir _dir;
};

// One server process in its own process group.
class ServerProcess
{
public:
    ServerProcess() = default;
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    // Starts `program` and waits until 127.0.0.1:port accepts connections. Throws
    // std::runtime_error with the server's output when it exits or does not listen in time.
    void start(const QString &program, const QStringList &arguments, quint16 port);
    // Kills the whole process group and waits for the leader.
    void kill();
    QString output();

private:
    QProcess _process;
    qint64 _group = 0;
    QByteArray _output;
};

// The servers under test. Each starts on a free port; `link` is the share link a user would import.
struct ProxyServer
{
    virtual ~ProxyServer() = default;
    quint16 port = 0;
    QString link;
    QTemporaryDir dir;
    // Declared last so that it is killed before its folder goes.
    ServerProcess process;
};

enum class Kind {
    V2rayVmessTcp,
    V2rayVmessWs,
    V2rayVless,
    V2rayTrojan,
    V2rayShadowsocks,
    SsServer,
    TrojanServer,
    // The same servers with links in the forms other tools write: ss with method:password as
    // plain %-encoded text, trojan with a password that holds "@", ":" and "%".
    SsServerPlainForm,
    TrojanServerEscapedPassword,
};

// Starts a server of `kind`. TLS servers use `ca`'s server certificate; the trojan server sends
// what is not trojan to `fallbackPort`. Throws std::runtime_error when the server does not come up.
std::unique_ptr<ProxyServer> startServer(Kind kind, const TestCa &ca, quint16 fallbackPort);

} // namespace e2e
