#include "engine/desktop_engine.h"

#include "core/errors.h"
#include "core/fmt.h"
#include "core/tasks.h"
#include "platform/child_process_guard.h"
#include "platform/core_killer.h"
#include "platform/core_location.h"
#include "platform/data_folder.h"
#include "platform/private_file.h"
#include "platform/system_proxy.h"
#include "platform/tcp_connect.h"
#include "platform/tool_runner.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLockFile>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTcpSocket>

#include <qcoro/qcorotimer.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr auto versionLimit = 10s;
constexpr int keptOutputLines = 40;
constexpr int failureLines = 6;

// True when something accepts connections on 127.0.0.1:port.
QCoro::Task<bool> answers(quint16 port, std::chrono::milliseconds limit)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    const bool connected = co_await TcpConnect::open(&socket, QString::fromLatin1("127.0.0.1"), port, limit);
    socket.abort();
    co_return connected;
}

QCoro::Task<> restoreWith(std::shared_ptr<SystemProxy> proxy, QString dataDir)
{
    co_await proxy->restore(std::move(dataDir));
}

} // namespace

DesktopEngine::DesktopEngine(QObject *parent) : DesktopEngine(Options{}, parent) {}

DesktopEngine::DesktopEngine(Options options, QObject *parent)
    : QObject(parent), _options(std::move(options)),
      _proxy(_options.systemProxy ? _options.systemProxy : SystemProxy::forPlatform())
{}

DesktopEngine::~DesktopEngine()
{
    // The child's own destructor kills a core still running; its exit must not reach a half-destroyed engine.
    if (_process) {
        _process->disconnect(this);
        delete _process.data();
    }
}

QString DesktopEngine::_dataDir() const
{
    if (_options.dataDir.isEmpty())
        return DataFolder::path();
    DataFolder::ensure(_options.dataDir);
    return _options.dataDir;
}

QString DesktopEngine::_coreDir() const
{
    return _options.coreDir.isEmpty() ? CoreLocation::defaultFolder() : _options.coreDir;
}

QString DesktopEngine::_configFile() const
{
    return DataFolder::join(_dataDir(), QString::fromLatin1("config.json"));
}

QString DesktopEngine::_pidFile() const
{
    return DataFolder::join(_dataDir(), QString::fromLatin1("xray.pid"));
}

bool DesktopEngine::_takeLock()
{
    if (_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(DataFolder::join(_dataDir(), QString::fromLatin1(lockFileName)));
    // Held for as long as the client runs, so never stale by age; a lock whose process is gone
    // (a crashed client) is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        throw std::runtime_error("Cannot create the lock file in the data folder");
    }
    _lock = std::move(lock);
    return true;
}

QCoro::Task<bool> DesktopEngine::init()
{
    _xrayPath = CoreLocation::find(_coreDir());
    // The engine may go while start-up waits (with its owner): then nothing more is done.
    const QPointer<DesktopEngine> self(this);
    // Another copy of the client owns the core, xray.pid and the proxy backup: leave them alone.
    if (_takeLock()) {
        try {
            co_await _killStaleCore();
        } catch (...) {
            // a stale core that cannot be ended is no reason to stop start-up
        }
        if (!self)
            co_return false;
        // Temporary copies of config.json that a crash left behind hold a server's credentials.
        try {
            PrivateFile::removeLeftovers(_configFile());
        } catch (...) {
            // nothing to remove without a data folder
        }
        co_await _restoreProxyIfStale();
        if (!self)
            co_return false;
    }
    if (_xrayPath)
        co_await _readVersion();
    co_return self &&_xrayPath.has_value();
}

QCoro::Task<> DesktopEngine::_killStaleCore()
{
    const QString pidFile = _pidFile();
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        co_return;
    const QByteArray text = file.read(64).trimmed();
    file.close();
    bool ok = false;
    const qint64 pid = text.toLongLong(&ok);
    if (ok) {
        // Only our own core: after a crash and a reboot the id may belong to another program.
        const QString corePath = _xrayPath.value_or(DataFolder::join(_coreDir(), CoreLocation::executableName()));
        co_await CoreKiller::killIfCore(pid, corePath);
    }
    QFile::remove(pidFile);
}

QCoro::Task<> DesktopEngine::_readVersion()
{
    const QPointer<DesktopEngine> self(this);
    const QStringList arguments{QString::fromLatin1("version")};
    const ToolRunner::Result result = co_await ToolRunner::run(*_xrayPath, arguments, versionLimit, _coreDir());
    if (!self || !result.finished)
        co_return;
    version = versionFrom(QString::fromUtf8(result.standardOutput).split(QLatin1Char('\n')).first());
}

QString DesktopEngine::versionFrom(const QString &firstLine)
{
    const QString line = firstLine.trimmed();
    static const QRegularExpression xray(QString::fromLatin1("Xray\\s+([\\d.]+)"));
    if (const QRegularExpressionMatch match = xray.match(line); match.hasMatch())
        return match.captured(1);
    // Another core in its place (the Linux adapter runs v2ray): its name and number, which the
    // settings screen can show whole, instead of a long line cut before the number.
    static const QRegularExpression other(QString::fromLatin1("\\b(V2Ray|v2ray|V2ray)\\s+v?(\\d+(?:\\.\\d+)+)"));
    if (const QRegularExpressionMatch match = other.match(line); match.hasMatch())
        return QString::fromLatin1("V2Ray ") + match.captured(2);
    return line;
}

QCoro::Task<> DesktopEngine::start(QString configText, bool bypassLan)
{
    if (!_xrayPath)
        throw std::runtime_error("xray.exe not found. Run tools\\fetch_xray.ps1 and rebuild.");
    // The other copy may have ended since init().
    if (!_takeLock())
        throw std::runtime_error(anotherCopyText);
    const QPointer<DesktopEngine> self(this);
    co_await stop();
    if (!self)
        co_return;

    const QString configFile = _configFile();
    // Server credentials are in this file.
    PrivateFile::write(configFile,
                       _prepare(configText, _options.socksPort, _options.httpPort, _options.apiPort).toUtf8());

    // Another program on one of our ports would answer the readiness check in the core's place.
    const QList<quint16> ports{_options.socksPort, _options.httpPort, _options.apiPort};
    for (const quint16 port : ports) {
        const bool taken = co_await answers(port, _options.readinessConnectLimit);
        if (!self)
            co_return;
        if (taken)
            throw std::runtime_error(QString::fromLatin1("Port %1 on 127.0.0.1 is already used by another program. "
                                                         "Close that program and try again.")
                                         .arg(port)
                                         .toStdString());
    }

    _coreLog.clear();
    _stopping = false;
    lastExit.reset();

    auto *process = new QProcess(this);
    process->setProgram(*_xrayPath);
    process->setArguments({QString::fromLatin1("run"), QString::fromLatin1("-config"), configFile});
    process->setWorkingDirectory(QFileInfo(*_xrayPath).absolutePath());
    connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { _appendOutput(process->readAllStandardOutput()); });
    connect(process, &QProcess::readyReadStandardError, this,
            [this, process] { _appendOutput(process->readAllStandardError()); });
    connect(process, &QProcess::finished, this, [this, process] { _onProcessFinished(process); });
    _process = process;
    ChildProcessGuard::prepare(*process);
    process->start(QIODevice::ReadOnly);
    ChildProcessGuard::adopt(*process);
    co_await ToolRunner::waitForStartOutcome(process, 30s);
    if (!self)
        co_return;
    if (process->error() == QProcess::FailedToStart) {
        const QString error = process->errorString();
        if (_process == process)
            _process = nullptr;
        process->deleteLater();
        throw std::runtime_error(error.toStdString());
    }

    try {
        PrivateFile::write(_pidFile(), QByteArray::number(process->processId()));
    } catch (...) {
        // only a later clean-up after a crash needs it
    }

    for (int attempt = 0; attempt < _options.readinessAttempts && _process == process; ++attempt) {
        const bool ready = co_await answers(_options.httpPort, _options.readinessConnectLimit);
        if (!self)
            co_return;
        if (_process != process)
            break;
        if (ready) {
            std::exception_ptr proxyFailure;
            try {
                co_await _enableSystemProxy(bypassLan);
            } catch (...) {
                proxyFailure = std::current_exception();
            }
            if (!self)
                co_return;
            if (proxyFailure) {
                // The core must not keep running behind a start that reports failure.
                co_await stop();
                std::rethrow_exception(proxyFailure);
            }
            _startedAt = QDateTime::currentDateTime();
            _lastUp = _lastDown = uploadSpeed = downloadSpeed = 0;
            _startStats();
            co_return;
        }
        co_await QCoro::sleepFor(_options.readinessPause);
        if (!self)
            co_return;
    }

    const QString failure = _failureText();
    co_await stop();
    throw std::runtime_error((failure.isEmpty() ? QString::fromLatin1("Core did not start") : failure).toStdString());
}

void DesktopEngine::_appendOutput(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    _coreLog.append(QString::fromUtf8(bytes).split(QLatin1Char('\n')));
    if (_coreLog.size() > keptOutputLines)
        _coreLog.remove(0, _coreLog.size() - keptOutputLines);
}

QString DesktopEngine::_failureText() const
{
    QStringList lines;
    for (const QString &line : _coreLog) {
        if (line.trimmed().isEmpty())
            continue;
        lines.append(line);
        if (lines.size() == failureLines)
            break;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList DesktopEngine::_lastLines() const
{
    QStringList lines;
    for (auto it = _coreLog.crbegin(); it != _coreLog.crend() && lines.size() < exitLines; ++it)
        if (!it->trimmed().isEmpty())
            lines.prepend(it->trimmed());
    return lines;
}

void DesktopEngine::_onProcessFinished(QProcess *process)
{
    // Exits caused by stop(), or of a process that is no longer the current core, are expected.
    if (_stopping || _process != process)
        return;
    // What the core wrote just before it ended may still be unread.
    _appendOutput(process->readAllStandardOutput());
    _appendOutput(process->readAllStandardError());
    lastExit = CoreExit{process->exitCode(), process->exitStatus() == QProcess::CrashExit, _lastLines()};
    _process = nullptr;
    process->deleteLater();
    _stopStats();
    try {
        // Only the engine that holds the lock ever started a core, so the proxy is ours to restore.
        launch(restoreWith(_proxy, _dataDir()), "Proxy restore failed: ");
    } catch (...) {
        qWarning().noquote() << "Proxy restore failed: " + errorText(std::current_exception());
    }
    if (onExit)
        onExit();
}

QCoro::Task<> DesktopEngine::stop()
{
    const QPointer<DesktopEngine> self(this);
    _stopping = true;
    _stopStats();
    const QPointer<QProcess> process = _process;
    _process = nullptr;
    _startedAt.reset();
    uploadSpeed = downloadSpeed = 0;

    if (process) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!co_await ToolRunner::waitForExit(process, _options.terminationGrace) && process) {
                process->kill();
                co_await ToolRunner::waitForExit(process, _options.terminationGrace);
            }
        }
        if (process)
            process->deleteLater();
    }
    if (!self)
        co_return;
    // The proxy backup and xray.pid belong to the engine that holds the data folder.
    bool owner = false;
    try {
        owner = _takeLock();
    } catch (...) {
        qWarning().noquote() << "Proxy restore failed: " + errorText(std::current_exception());
    }
    if (!owner)
        co_return;

    co_await _restoreProxy();
    if (!self)
        co_return;
    try {
        QFile::remove(_pidFile());
    } catch (...) {
        // nothing to remove without a data folder
    }
}

QString DesktopEngine::duration() const
{
    if (!_startedAt)
        return Fmt::duration(0);
    return Fmt::duration(_startedAt->secsTo(QDateTime::currentDateTime()));
}

QCoro::Task<> DesktopEngine::_enableSystemProxy(bool bypassLan)
{
    co_await _proxy->enable(_dataDir(), _options.httpPort, _options.socksPort, bypassLan);
}

QCoro::Task<> DesktopEngine::_restoreProxy()
{
    QString dataDir;
    try {
        dataDir = _dataDir();
    } catch (...) {
        qWarning().noquote() << "Proxy restore failed: " + errorText(std::current_exception());
        co_return;
    }
    co_await restoreWith(_proxy, dataDir);
}

QCoro::Task<> DesktopEngine::_restoreProxyIfStale()
{
    co_await _proxy->restoreIfStale(_dataDir());
}
