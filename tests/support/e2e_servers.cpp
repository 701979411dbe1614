/*
 * Starts proxy server programs on loopback and builds the share link with which a client reaches
 * each one. startServer() makes fresh credentials and hands them to a helper that picks a port and
 * starts the process, then puts the same credentials and port into the link.
 * ServerProcess::start() returns once the port accepts a connection, so the caller needs no wait
 * of its own. TLS kinds read their certificate files from a TestCa, which must exist before they
 * start. Failures travel as std::runtime_error, and the ProxyServer destroyed on the way out kills
 * its process group.
 */
#include "e2e_servers.h"

#include "core/json.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <csignal>
#include <stdexcept>

#include <sys/prctl.h>
#include <unistd.h>

namespace e2e {

namespace {

// The QFile flushes and closes when it goes out of scope, so a program started after this call
// finds the text on disk.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// A missing tool ends like a failing one: program() gives an empty path, nothing starts and
// waitForFinished() returns false. Running over 30 seconds, crashing or exiting non-zero throws as
// well.
void runTool(const QString &tool, const QStringList &arguments, const QString &workDir)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program(tool), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Needed for the timeout case, where the tool is still running; the short wait collects it
        // before its output is read.
        process.kill();
        process.waitForFinished(1000);
        throw std::runtime_error(QStringLiteral("%1 %2 failed: %3")
                                     .arg(tool, arguments.join(u' '), QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
    }
}

// The URL alphabet and the dropped padding keep "+", "/" and "=" out of the link: the bytes FB FF
// give "-_8" instead of "+/8=".
QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A v2ray server with one inbound and a direct outbound.
std::unique_ptr<ProxyServer> startV2ray(Json inbound)
{
    auto server = std::make_unique<ProxyServer>();
    // Chosen before the config is built, because the config, the wait in start() and the link must
    // all name the same port.
    server->port = freePort();
    inbound["listen"] = "127.0.0.1";
    inbound["port"] = server->port;
    // Json::array() is spelled out so that a list with one element stays a list; bare braces
    // around string-keyed pairs would turn into an object.
    const Json config = {{"log", {{"loglevel", "warning"}}},
                         {"inbounds", Json::array({inbound})},
                         {"outbounds", Json::array({{{"protocol", "freedom"}}})}};
    const QString file = server->dir.filePath(QStringLiteral("server.json"));
    writeFile(file, QByteArray::fromStdString(config.dump()));
    server->process.start(program(QStringLiteral("v2ray")), {QStringLiteral("-config"), file}, server->port);
    return server;
}

// Only the paths go into the config and the server opens the files itself, so `ca` and its
// temporary folder must still exist when the server starts.
Json tlsStream(const TestCa &ca)
{
    return {{"network", "tcp"},
            {"security", "tls"},
            {"tlsSettings",
             {{"certificates",
               Json::array({{{"certificateFile", json::str(ca.certFile())}, {"keyFile", json::str(ca.keyFile())}}})}}}};
}

// The link is one JSON object in ordinary padded base64, not the URL form that base64Url() gives.
// The port is written as a string, and `net` and `path` must match the inbound's stream settings.
QString vmessLink(quint16 port, const QString &id, const QString &net, const QString &path)
{
    const Json body = {{"v", "2"},
                       {"ps", "e2e vmess"},
                       {"add", "127.0.0.1"},
                       {"port", QString::number(port).toStdString()},
                       {"id", json::str(id)},
                       {"aid", "0"},
                       {"scy", "auto"},
                       {"net", json::str(net)},
                       {"type", "none"},
                       {"host", ""},
                       {"path", json::str(path)},
                       {"tls", ""}};
    return QStringLiteral("vmess://") + QString::fromLatin1(QByteArray::fromStdString(body.dump()).toBase64());
}

// shadowsocks-libev's server with one password and method.
std::unique_ptr<ProxyServer> startSsServer(const QString &password, const QString &method)
{
    auto server = std::make_unique<ProxyServer>();
    server->port = freePort();
    // The arguments reach the program without a shell, so a password such as "p@ss:w%rd/" needs no
    // quoting here.
    server->process.start(program(QStringLiteral("ss-server")),
                          {QStringLiteral("-s"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                           QString::number(server->port), QStringLiteral("-k"), password, QStringLiteral("-m"), method},
                          server->port);
    return server;
}

// The trojan server with one password; what is not trojan goes to `fallbackPort`.
std::unique_ptr<ProxyServer> startTrojanServer(const QString &password, const TestCa &ca, quint16 fallbackPort)
{
    auto server = std::make_unique<ProxyServer>();
    server->port = freePort();
    const Json config = {{"run_type", "server"},
                         {"local_addr", "127.0.0.1"},
                         {"local_port", server->port},
                         {"remote_addr", "127.0.0.1"},
                         {"remote_port", fallbackPort},
                         {"password", Json::array({json::str(password)})},
                         {"log_level", 2},
                         {"ssl", {{"cert", json::str(ca.certFile())}, {"key", json::str(ca.keyFile())}}}};
    const QString file = server->dir.filePath(QStringLiteral("trojan.json"));
    writeFile(file, QByteArray::fromStdString(config.dump()));
    server->process.start(program(QStringLiteral("trojan")), {QStringLiteral("-c"), file}, server->port);
    return server;
}

} // namespace

// A finished TCP handshake is the whole test; no proxy protocol is spoken. LocalHost is the IPv4
// address, so a listener on ::1 alone does not count, and abort() drops the connection without
// waiting for the other side.
bool answers(quint16 port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

QString program(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

bool alive(qint64 pid)
{
    // Signal 0 only checks that the process can be signalled. Zero and negative values are turned
    // away first because kill() would take them for process groups.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (comm) state ...": the state follows the last ')'.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    // close + 2 steps over the bracket and the space: in "812 (v2ray) Z 1" the bracket is at index
    // 10 and the state at 12. The last bracket is used because the command name may hold brackets
    // itself.
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

// Three openssl runs that build on each other: a self-signed CA, a key and signing request for the
// server, then the certificate the CA signs from that request. The file names are relative because
// runTool() runs in the temporary folder.
TestCa::TestCa()
{
    if (!_dir.isValid())
        throw std::runtime_error("no temporary folder for the test CA");
    const QString dir = _dir.path();
    // -nodes leaves the keys unencrypted, so neither openssl nor the servers stop to ask for a
    // passphrase.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    runTool(QStringLiteral("openssl"),
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                            QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=ORVIK e2e test CA"), QStringLiteral("-addext"),
                            QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                            QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
            dir);
    runTool(QStringLiteral("openssl"),
            QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                            QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
            dir);
    // The names go into subjectAltName because Go clients ignore the common name when they check a
    // host. They are passed in a file at signing time, since the request carries none of these
    // extensions.
    writeFile(_dir.filePath(QStringLiteral("server.ext")), "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                                                           "extendedKeyUsage=serverAuth\n"
                                                           "basicConstraints=CA:FALSE\n");
    runTool(QStringLiteral("openssl"),
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
             QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
            dir);
}

// Runs before the QProcess member is destroyed; that destructor alone would end the leader but not
// the rest of its group.
ServerProcess::~ServerProcess()
{
    kill();
}

void ServerProcess::start(const QString &program, const QStringList &arguments, quint16 port)
{
    if (program.isEmpty())
        throw std::runtime_error("server program not installed (scripts/deps.sh test installs it)");
    _process.setProcessChannelMode(QProcess::MergedChannels);
    // Runs in the child between fork and exec, so only async-signal-safe calls belong here.
    // setpgid(0, 0) makes the child's pid its group id. The death signal follows the thread that
    // started the child, so a server started from a worker thread dies when that thread ends.
    _process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    _process.start(program, arguments);
    if (!_process.waitForStarted(10000))
        throw std::runtime_error(
            QStringLiteral("%1 did not start: %2").arg(program, _process.errorString()).toStdString());
    // waitForStarted() has seen the exec succeed, so the child has already run its modifier and
    // the group with this id exists.
    _group = _process.processId();
    // Ten seconds for the whole wait. A refused probe returns at once and costs the 50 ms pause,
    // about 200 tries; one that hangs costs 250 ms more, about 33 tries.
    const QDeadlineTimer deadline(10000);
    while (!answers(port)) {
        if (_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
            const QString why = output();
            kill();
            throw std::runtime_error(
                QStringLiteral("%1 is not listening on %2: %3").arg(program).arg(port).arg(why).toStdString());
        }
        QThread::msleep(50);
    }
}

void ServerProcess::kill()
{
    // A negative pid addresses the whole group. The guard matters because -0 would signal the
    // test's own group.
    if (_group > 0)
        ::kill(-pid_t(_group), SIGKILL);
    // Cleared so that a second call, such as the destructor's after an explicit kill(), cannot hit
    // an id the system has since given to other processes.
    _group = 0;
    if (_process.state() != QProcess::NotRunning) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

// readAll() empties the process buffer, so the bytes are collected in _output and each call
// returns the text from the start. Decoding the whole buffer again also keeps a multi-byte
// character intact when it arrives in two reads.
QString ServerProcess::output()
{
    _output += _process.readAll();
    return QString::fromLocal8Bit(_output);
}

std::unique_ptr<ProxyServer> startServer(Kind kind, const TestCa &ca, quint16 fallbackPort)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // "e2e-" and 32 hex digits: nothing in it needs escaping, so most links take it as it is.
    const QString password = QStringLiteral("e2e-") + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<ProxyServer> server;
    switch (kind) {
    case Kind::V2rayVmessTcp:
        server = startV2ray({{"protocol", "vmess"},
                             {"settings", {{"clients", Json::array({{{"id", json::str(id)}, {"alterId", 0}}})}}}});
        server->link = vmessLink(server->port, id, QStringLiteral("tcp"), QString());
        break;
    // The path appears twice, in the inbound and in the link, and both must stay equal or the
    // WebSocket handshake is refused.
    case Kind::V2rayVmessWs:
        server = startV2ray({{"protocol", "vmess"},
                             {"settings", {{"clients", Json::array({{{"id", json::str(id)}, {"alterId", 0}}})}}},
                             {"streamSettings", {{"network", "ws"}, {"wsSettings", {{"path", "/e2e-ws"}}}}}});
        server->link = vmessLink(server->port, id, QStringLiteral("ws"), QStringLiteral("/e2e-ws"));
        break;
    case Kind::V2rayVless:
        server =
            startV2ray({{"protocol", "vless"},
                        {"settings", {{"clients", Json::array({{{"id", json::str(id)}}})}, {"decryption", "none"}}}});
        // The "%20" in the name looks like place marker 20 to arg(). Two calls fill %1 and %2, the
        // lowest ones, and leave it as an escaped space; a third call would overwrite it.
        server->link = QStringLiteral("vless://%1@127.0.0.1:%2?type=tcp&security=none&encryption=none#e2e%20vless")
                           .arg(id)
                           .arg(server->port);
        break;
    case Kind::V2rayTrojan:
        server = startV2ray({{"protocol", "trojan"},
                             {"settings", {{"clients", Json::array({{{"password", json::str(password)}}})}}},
                             {"streamSettings", tlsStream(ca)}});
        // The link dials an IP address, so sni gives the name to check, and "localhost" is one the
        // TestCa certificate holds.
        server->link = QStringLiteral("trojan://%1@127.0.0.1:%2?security=tls&sni=localhost&type=tcp#e2e%20trojan")
                           .arg(password)
                           .arg(server->port);
        break;
    case Kind::V2rayShadowsocks:
        server = startV2ray(
            {{"protocol", "shadowsocks"},
             {"settings", {{"method", "aes-128-gcm"}, {"password", json::str(password)}, {"network", "tcp"}}}});
        // The user-info is base64 of "method:password", so the method here must be the one given
        // to the inbound.
        server->link = QStringLiteral("ss://%1@127.0.0.1:%2#e2e%20ss")
                           .arg(base64Url(("aes-128-gcm:" + password).toUtf8()))
                           .arg(server->port);
        break;
    case Kind::SsServer:
        server = startSsServer(password, QStringLiteral("chacha20-ietf-poly1305"));
        server->link = QStringLiteral("ss://%1@127.0.0.1:%2#e2e%20ss-server")
                           .arg(base64Url(("chacha20-ietf-poly1305:" + password).toUtf8()))
                           .arg(server->port);
        break;
    // The server gets the raw password while the link carries "p%40ss%3Aw%25rd%2F" before the
    // random part. With chained arg() calls the "%2" of "%2F" would be filled with the port.
    case Kind::SsServerPlainForm:
        // Characters that must be escaped in user-info, so the link only works decoded.
        server = startSsServer(QStringLiteral("p@ss:w%rd/") + password, QStringLiteral("aes-256-gcm"));
        // One arg() call: a second one would take the escapes of the first for place markers.
        server->link = QStringLiteral("ss://aes-256-gcm:%1@127.0.0.1:%2#e2e%20ss-server%20plain")
                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("p@ss:w%rd/") + password)),
                                QString::number(server->port));
        break;
    case Kind::TrojanServerEscapedPassword: {
        const QString escaped = QStringLiteral("p@ss:w%rd-") + password;
        server = startTrojanServer(escaped, ca, fallbackPort);
        // Both values go in with one arg() call, so the "%40", "%3A" and "%25" of the escaped
        // password are not read as place markers.
        server->link = QStringLiteral("trojan://%1@127.0.0.1:%2?sni=localhost#e2e%20trojan-server%20escaped")
                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(escaped)), QString::number(server->port));
        break;
    }
    case Kind::TrojanServer:
        server = startTrojanServer(password, ca, fallbackPort);
        server->link = QStringLiteral("trojan://%1@127.0.0.1:%2?sni=localhost#e2e%20trojan-server")
                           .arg(password)
                           .arg(server->port);
        break;
    }
    return server;
}

} // namespace e2e
