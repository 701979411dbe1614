// Runs the real host from the run tree, offscreen, with a store, data folder and runtime folder of
// its own: one client per user (a second start hands over and ends; a crashed client does not
// block the next start) and a clean exit when the session ends by signal.

#include "host_environment.h"
#include "view_harness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QString shown = QStringLiteral("window shown after its first frame");

// One host process and what it wrote to its standard error.
struct Host
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString log;
};

} // namespace

class TestHostProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _host;

    QString path(const QString &name) const { return QDir(_dir.path()).filePath(name); }

    std::unique_ptr<Host> start(const QStringList &arguments = {})
    {
        auto host = std::make_unique<Host>();
        const QProcessEnvironment env = hostEnvironment(_dir.path(), QStringLiteral("offscreen"));
        host->process->setProcessEnvironment(env);
        QProcess *process = host->process.get();
        Host *raw = host.get();
        connect(process, &QProcess::readyReadStandardError, this,
                [process, raw] { raw->log += QString::fromLocal8Bit(process->readAllStandardError()); });
        process->start(_host, arguments);
        return host;
    }

    // The host shows its window: it is the user's client and its first frame was drawn.
    static bool waitShown(Host &host)
    {
        (void)QTest::qWaitFor([&] { return host.log.contains(shown) || host.process->state() == QProcess::NotRunning; },
                              30000);
        if (!host.log.contains(shown))
            qWarning().noquote() << host.log;
        return host.log.contains(shown);
    }

    static bool endsWith(Host &host, int signal)
    {
        ::kill(pid_t(host.process->processId()), signal);
        if (!host.process->waitForFinished(30000))
            return false;
        host.log += QString::fromLocal8Bit(host.process->readAllStandardError());
        if (host.process->exitStatus() != QProcess::NormalExit || host.process->exitCode() != 0)
            qWarning().noquote() << "exit" << host.process->exitCode() << host.log;
        return host.process->exitStatus() == QProcess::NormalExit && host.process->exitCode() == 0;
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
        QVERIFY2(!runTree.isEmpty(), "ORVIK_RUN_TREE is not set");
        _host = QDir(runTree).filePath(QStringLiteral("orvikvpn"));
        QVERIFY(QFile::exists(_host));
        for (const char *dir : {"prefs", "local", "home", "run"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(dir))));
        QFile::setPermissions(path(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void sessionEndStopsTheCoreFirst_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void sessionEndStopsTheCoreFirst()
    {
        QFETCH(int, signal);
        auto host = start();
        QVERIFY(waitShown(*host));
        // Stopping the core removes its process-id file: proof that the clean-up ran.
        const QString pidFile = path(QStringLiteral("local/OrvikVPN/xray.pid"));
        QVERIFY(QDir().mkpath(QFileInfo(pidFile).path()));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("999999");
        file.close();

        QVERIFY(endsWith(*host, signal));
        QVERIFY2(!QFile::exists(pidFile), "the core's clean-up did not run");
        QVERIFY(host->log.contains(QStringLiteral("session ends")));
    }

    void secondStartHandsOverAndEnds()
    {
        auto first = start();
        QVERIFY(waitShown(*first));

        auto second = start({QStringLiteral("--from"), QStringLiteral("second start")});
        QVERIFY(second->process->waitForFinished(30000));
        QCOMPARE(second->process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->process->exitCode(), 0);
        QVERIFY(!second->log.contains(shown));

        QTRY_VERIFY(first->log.contains(QStringLiteral("another start handed over 2 arguments")));
        QTRY_VERIFY(first->log.contains(QStringLiteral("window raised for another start")));
        QCOMPARE(first->process->state(), QProcess::Running);
        QVERIFY(endsWith(*first, SIGTERM));
    }

    void aCrashedClientDoesNotBlockTheNextStart()
    {
        auto crashed = start();
        QVERIFY(waitShown(*crashed));
        crashed->process->kill();
        QVERIFY(crashed->process->waitForFinished(30000));
        // It left its lock and socket behind.
        QVERIFY(QFile::exists(path(QStringLiteral("run/orvikvpn.lock"))));
        QVERIFY(QFile::exists(path(QStringLiteral("run/orvikvpn"))));

        auto next = start();
        QVERIFY(waitShown(*next));
        // The new client answers later starts.
        auto later = start();
        QVERIFY(later->process->waitForFinished(30000));
        QCOMPARE(later->process->exitCode(), 0);
        QTRY_VERIFY(next->log.contains(QStringLiteral("another start handed over 0 arguments")));
        QVERIFY(endsWith(*next, SIGTERM));
    }
};

QTEST_GUILESS_MAIN(TestHostProcess)
#include "tst_host_process.moc"
