#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;
class SystemProxy;

// Runs the core as a child process, switches the system proxy and reads the core's counters.
class DesktopEngine : public QObject
{
    Q_OBJECT

public:
    // The core's local ports: SOCKS, HTTP (the system proxy's target) and the statistics API.
    static constexpr quint16 socksPort = 10808;
    static constexpr quint16 httpPort = 10809;
    static constexpr quint16 apiPort = 10085;

    // What the client finds on its own and tests may replace. Empty or null means the default.
    struct Options
    {
        // Folder that holds the core executable; default: "xray" beside the running executable.
        QString coreDir;
        // Folder for config.json, xray.pid and the proxy backup; default: the platform data folder.
        QString dataDir;
        // Default: the backend of the platform the client was built for.
        std::shared_ptr<SystemProxy> systemProxy;

        // The inbounds written into the core's document.
        quint16 socksPort = DesktopEngine::socksPort;
        quint16 httpPort = DesktopEngine::httpPort;
        quint16 apiPort = DesktopEngine::apiPort;

        // Readiness: this many attempts to reach the HTTP inbound, each given connectLimit, with a
        // pause between them.
        int readinessAttempts = 40;
        std::chrono::milliseconds readinessConnectLimit{250};
        std::chrono::milliseconds readinessPause{200};
        // How long a core may take to end after the request to terminate before it is killed.
        std::chrono::milliseconds terminationGrace{2000};
        // The statistics poll and how long one query may take before its sample is skipped.
        std::chrono::milliseconds statsInterval{1000};
        std::chrono::milliseconds statsQueryLimit{2000};
    };

    explicit DesktopEngine(QObject *parent = nullptr);
    explicit DesktopEngine(Options options, QObject *parent = nullptr);
    ~DesktopEngine() override;

    // Takes the data folder's lock, and only with it kills a core left over from a crashed run (only
    // when it is ours) and restores a proxy left applied; reads the core's version. True when the
    // core executable exists.
    QCoro::Task<bool> init();
    // Stops any running core, writes config.json, starts the core and waits until its HTTP inbound
    // answers, then applies the system proxy and starts the statistics. Throws std::runtime_error
    // with the text the user sees; anotherCopyText when another engine holds the data folder.
    QCoro::Task<> start(QString configText, bool bypassLan);
    // Stops the core, restores the proxy and removes xray.pid. Never fails. Without the data
    // folder's lock it touches nothing there: those files belong to the engine that holds it.
    QCoro::Task<> stop();
    // Time since the core became ready, "hh:mm:ss" ("00:00:00" while not running).
    QString duration() const;

    // Milliseconds to open a TCP connection to host:port (name resolution included), -1 on failure.
    static QCoro::Task<int> tcpDelay(QString host, int port);
    // Milliseconds for one GET of url through this engine's HTTP inbound, -1 on failure.
    QCoro::Task<int> proxiedDelay(QString url) const;

    // Sums the core's statistics answer: uplink and downlink of every outbound but direct and
    // blackhole. Values may be numbers or numeric strings. None when the answer is not a JSON object.
    struct TrafficTotals
    {
        qint64 up = 0;
        qint64 down = 0;
    };
    static std::optional<TrafficTotals> _sumCounters(const QByteArray &answer);

    // Rewrites a base configuration document for the desktop: the three local inbounds, the
    // statistics service and policy, and a quieter log. Compact JSON. Throws when the text is not
    // a usable document, before any process would start.
    static QString _prepare(const QString &text, quint16 socks = socksPort, quint16 http = httpPort,
                            quint16 api = apiPort);

    // Why start() failed when another copy of the client holds the data folder.
    static constexpr const char *anotherCopyText =
        "Another copy of ORVIK VPN is already running. Close it, then try again.";
    // The lock file in the data folder.
    static constexpr const char *lockFileName = "engine.lock";

    // How the core ended when it exited on its own: its exit code (the signal's number when a
    // signal ended it) and the last lines it wrote, for the user to report.
    struct CoreExit
    {
        int code = 0;
        bool bySignal = false;
        QStringList lastLines;
    };
    // How many of the core's last output lines an unexpected exit keeps.
    static constexpr int exitLines = 6;

    // Called when the core exits on its own while starting or running (never after stop()).
    // lastExit already describes that exit.
    std::function<void()> onExit;
    std::optional<CoreExit> lastExit;
    // The core's version as it reports it; empty when none was read.
    QString version;
    // The version shown for the first line of "version": the number of an Xray core ("1.8.4"),
    // the name and number of another core behind the Linux adapter ("V2Ray 4.34.0"), else the line.
    static QString versionFrom(const QString &firstLine);
    // Bytes per second moved between the last two statistics samples.
    qint64 uploadSpeed = 0;
    qint64 downloadSpeed = 0;

    // Read-only views for the service and for tests.
    bool isRunning() const { return _process != nullptr; }
    std::optional<QString> xrayPath() const { return _xrayPath; }
    QStringList coreLog() const { return _coreLog; }
    QString dataDir() const { return _dataDir(); }
    qint64 lastUplinkTotal() const { return _lastUp; }
    qint64 lastDownlinkTotal() const { return _lastDown; }
    bool isSampling() const { return _statsTimer != nullptr; }
    // Whether this engine holds the data folder's lock (and so owns the files in it).
    bool ownsDataFolder() const { return _lock != nullptr; }
    const Options &options() const { return _options; }

private:
    QString _dataDir() const;
    QString _coreDir() const;
    QString _configFile() const;
    QString _pidFile() const;

    bool _takeLock();
    QCoro::Task<> _killStaleCore();
    QCoro::Task<> _readVersion();
    void _appendOutput(const QByteArray &bytes);
    void _onProcessFinished(QProcess *process);
    QString _failureText() const;
    QStringList _lastLines() const;

    QCoro::Task<> _enableSystemProxy(bool bypassLan);
    QCoro::Task<> _restoreProxy();
    QCoro::Task<> _restoreProxyIfStale();

    void _startStats();
    void _stopStats();
    QCoro::Task<> _pollStats();

    Options _options;
    std::shared_ptr<SystemProxy> _proxy;
    // Held from the first time it could be taken until the engine goes.
    std::unique_ptr<QLockFile> _lock;
    QPointer<QProcess> _process;
    QPointer<QTimer> _statsTimer;
    std::optional<QDateTime> _startedAt;
    QStringList _coreLog;
    qint64 _lastUp = 0;
    qint64 _lastDown = 0;
    bool _stopping = false;
    std::optional<QString> _xrayPath;
    bool _statsBusy = false;
};
