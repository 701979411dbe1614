#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class SystemProxy;

// Runs the core as a child process, switches the system proxy and reads the core's counters.
class DesktopEngine : public QObject
{
    Q_OBJECT

public:
    // What the client finds on its own and tests may replace. Empty or null means the default.
    struct Options
    {
        // Folder that holds the core executable; default: "xray" beside the running executable.
        QString coreDir;
        // Folder for config.json, xray.pid and the proxy backup; default: the platform data folder.
        QString dataDir;
        // Default: the backend of the platform the client was built for.
        std::shared_ptr<SystemProxy> systemProxy;
    };

    explicit DesktopEngine(QObject *parent = nullptr);
    explicit DesktopEngine(Options options, QObject *parent = nullptr);
    ~DesktopEngine() override;

    // Finds the core, kills a core left over from a crashed run (only when it is ours), restores a
    // proxy left applied and reads the core's version. True when the core executable exists.
    QCoro::Task<bool> init();
    // Stops any running core, writes config.json, starts the core and waits until its HTTP inbound
    // answers, then applies the system proxy and starts the statistics. Throws std::runtime_error
    // with the text the user sees.
    QCoro::Task<> start(QString configText, bool bypassLan);
    // Stops the core, restores the proxy and removes xray.pid. Never fails.
    QCoro::Task<> stop();
    // Time since the core became ready, "hh:mm:ss" ("00:00:00" while not running).
    QString duration() const;

    // Milliseconds to open a TCP connection to host:port (name resolution included), -1 on failure.
    static QCoro::Task<int> tcpDelay(QString host, int port);
    // Milliseconds for one GET of url through the core's HTTP inbound, -1 on failure.
    static QCoro::Task<int> proxiedDelay(QString url);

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
    static QString _prepare(const QString &text);

    // Called when the core exits on its own while starting or running (never after stop()).
    std::function<void()> onExit;
    // The core's version as it reports it; empty when none was read.
    QString version;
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

    // The core's local ports: SOCKS, HTTP (the system proxy's target) and the statistics API.
    static constexpr quint16 socksPort = 10808;
    static constexpr quint16 httpPort = 10809;
    static constexpr quint16 apiPort = 10085;

private:
    QString _dataDir() const;
    QString _coreDir() const;
    QString _configFile() const;
    QString _pidFile() const;

    QCoro::Task<> _killStaleCore();
    QCoro::Task<> _readVersion();
    void _appendOutput(const QByteArray &bytes);
    void _onProcessFinished(QProcess *process);
    QString _failureText() const;

    QCoro::Task<> _enableSystemProxy(bool bypassLan);
    QCoro::Task<> _restoreProxy();
    QCoro::Task<> _restoreProxyIfStale();

    void _startStats();
    void _stopStats();
    QCoro::Task<> _pollStats();

    Options _options;
    std::shared_ptr<SystemProxy> _proxy;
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
