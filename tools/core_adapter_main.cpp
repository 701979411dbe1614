// The Linux core adapter, installed as xray/xray in the run tree when no real core is there. It
// speaks the client's three core command lines on top of Debian's v2ray 4.34 and v2ctl:
//   run -config PATH [-test]              runs (or only checks) v2ray on a rewritten private copy
//   version                               says what it is, with v2ray's own version line
//   api statsquery -s ADDR -pattern P     asks v2ray's statistics service (v2ctl where it cannot)
//                                         and prints the answer as JSON
// Linux only: the copy lives in a memfd and the v2ray child dies with the adapter (PDEATHSIG).

#include "core_adapter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lets an installation tell this adapter from a real core it must never overwrite
// (tools/install_core_adapter.cmake looks for this text).
[[gnu::used]] const char installMarker[] = "ORVIK-LINUX-CORE-ADAPTER";

// v2ray's own exit code for a configuration it cannot load.
constexpr int configFailure = 23;

void printErr(const QString &text)
{
    const QByteArray bytes = QStringLiteral("core adapter: %1\n").arg(text).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

int usage()
{
    printErr(QStringLiteral("usage: xray run -config PATH | xray version | xray api statsquery -s ADDR -pattern P"));
    return 2;
}

// The value of an option given as "-name value", "--name value", "-name=value" or "--name=value".
bool optionValue(const QStringList &args, const QStringList &names, QString *value)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        if (arg.startsWith(u"--"))
            arg.remove(0, 1);
        for (const QString &name : names) {
            if (arg == name && i + 1 < args.size()) {
                *value = args[i + 1];
                return true;
            }
            if (arg.startsWith(name + u'=')) {
                *value = arg.mid(name.size() + 1);
                return true;
            }
        }
    }
    return false;
}

void noOrphan()
{
    // The helper must not outlive the adapter, even when the adapter is killed forcibly.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

volatile sig_atomic_t childPid = 0;

void forwardSignal(int sig)
{
    const int saved = errno;
    if (childPid > 0)
        ::kill(pid_t(childPid), sig);
    errno = saved;
}

int runCore(const QStringList &args)
{
    QString path;
    if (!optionValue(args, {QStringLiteral("-config"), QStringLiteral("-c")}, &path))
        return usage();

    const QString v2ray = QStandardPaths::findExecutable(QStringLiteral("v2ray"));
    if (v2ray.isEmpty()) {
        printErr(QStringLiteral("Debian's v2ray is not installed (apt-get install v2ray)"));
        return configFailure;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printErr(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return configFailure;
    }
    const QByteArray text = file.readAll();
    file.close();
    const Json document = Json::parse(text.constBegin(), text.constEnd(), nullptr, false, true);
    if (document.is_discarded()) {
        printErr(QStringLiteral("%1 is not valid JSON").arg(path));
        return configFailure;
    }
    std::string adapted;
    try {
        adapted = CoreAdapter::adaptDocument(document).dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception &e) {
        printErr(QString::fromUtf8(e.what()));
        return configFailure;
    }

    // The rewritten copy holds server credentials: it lives only in memory, visible to this
    // process and its child, and disappears with them.
    const int copy = ::memfd_create("core-config", 0);
    if (copy < 0) {
        printErr(
            QStringLiteral("cannot create the private copy: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return configFailure;
    }
    for (size_t done = 0; done < adapted.size();) {
        const ssize_t n = ::write(copy, adapted.data() + done, adapted.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            printErr(QStringLiteral("cannot write the private copy"));
            return configFailure;
        }
        done += size_t(n);
    }

    // "-test" only checks the document, as the real core's does.
    const bool testOnly = args.contains(u"-test") || args.contains(u"--test");
    const QByteArray program = QFile::encodeName(v2ray);
    const QByteArray copyPath = "/proc/self/fd/" + QByteArray::number(copy);

    // Signals that arrive before the child's id is known must not be lost: block them until then.
    sigset_t forwarded, previous;
    sigemptyset(&forwarded);
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaddset(&forwarded, sig);
    sigprocmask(SIG_BLOCK, &forwarded, &previous);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        printErr(QStringLiteral("cannot start v2ray: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return configFailure;
    }
    if (pid == 0) {
        noOrphan();
        if (::getppid() != parent)
            ::_exit(1);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        const char *argv[] = {"v2ray", "-config", copyPath.constData(), testOnly ? "-test" : nullptr, nullptr};
        ::execv(program.constData(), const_cast<char *const *>(argv));
        std::perror("core adapter: cannot run v2ray");
        ::_exit(127);
    }
    ::close(copy);

    childPid = pid;
    struct sigaction action = {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT})
        sigaction(sig, &action, nullptr);
    sigprocmask(SIG_SETMASK, &previous, nullptr);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    childPid = 0;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // Die the way v2ray died, so the caller sees the same kind of exit.
    const int sig = WTERMSIG(status);
    std::signal(sig, SIG_DFL);
    ::raise(sig);
    return 128 + sig;
}

int printVersion()
{
    QCoreApplication::setApplicationName(QStringLiteral("xray"));
    const QString v2ray = QStandardPaths::findExecutable(QStringLiteral("v2ray"));
    QString line;
    if (!v2ray.isEmpty()) {
        QProcess process;
        process.setChildProcessModifier(noOrphan);
        process.start(v2ray, {QStringLiteral("-version")});
        if (process.waitForFinished(10000))
            line = QString::fromUtf8(process.readAllStandardOutput()).section(u'\n', 0, 0);
        else
            process.kill();
    }
    const QByteArray out = CoreAdapter::versionLine(line).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return line.trimmed().isEmpty() ? 1 : 0;
}

// Asks v2ray's statistics service itself, over gRPC on HTTP/2 without TLS: no second program to
// start for every sample. False when the service did not answer with statistics.
bool askService(const QString &server, const QString &pattern, bool reset, QByteArray *answer)
{
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(
        QUrl(QStringLiteral("http://%1%2").arg(server, QLatin1String(CoreAdapter::statsMethodPath))));
    request.setAttribute(QNetworkRequest::Http2DirectAttribute, true);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/grpc"));
    request.setRawHeader("te", "trailers");
    request.setTransferTimeout(3000);
    QNetworkReply *reply = network.post(request, CoreAdapter::statsRequestMessage(pattern, reset));
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    // A refusal comes as a status in place of the message.
    const QByteArray status = reply->rawHeader("grpc-status");
    if (reply->error() != QNetworkReply::NoError || (!status.isEmpty() && status != "0"))
        return false;
    try {
        *answer = CoreAdapter::statsResponseToJson(reply->readAll());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

int statsQuery(const QStringList &args)
{
    QString server = QStringLiteral("127.0.0.1:8080");
    QString pattern;
    optionValue(args, {QStringLiteral("-s"), QStringLiteral("-server")}, &server);
    optionValue(args, {QStringLiteral("-pattern")}, &pattern);
    const bool reset = args.contains(u"-reset") || args.contains(u"--reset") || args.contains(u"-reset=true");

    QByteArray answer;
    if (askService(server, pattern, reset, &answer)) {
        answer += '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        return 0;
    }
    // Where the service cannot be asked directly, v2ctl still can.
    const QString v2ctl = QStandardPaths::findExecutable(QStringLiteral("v2ctl"));
    if (v2ctl.isEmpty()) {
        printErr(QStringLiteral("Debian's v2ray (v2ctl) is not installed (apt-get install v2ray)"));
        return 1;
    }
    QProcess process;
    process.setChildProcessModifier(noOrphan);
    process.start(v2ctl, {QStringLiteral("api"), QStringLiteral("--server=") + server,
                          QStringLiteral("StatsService.QueryStats"), CoreAdapter::queryRequest(pattern, reset)});
    // v2ctl gives up on the server after 3 seconds by itself.
    if (!process.waitForFinished(10000)) {
        process.kill();
        printErr(QStringLiteral("v2ctl did not answer"));
        return 1;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // v2ctl prints its usage on stdout and the reason on stderr; only the reason matters.
        const QByteArray reason = process.readAllStandardError().trimmed();
        printErr(QStringLiteral("statistics query failed: %1").arg(QString::fromUtf8(reason)));
        return 1;
    }
    try {
        const QByteArray out = CoreAdapter::statsAnswerToJson(process.readAllStandardOutput()) + '\n';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    } catch (const std::exception &e) {
        printErr(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == u"run")
        return runCore(args); // no QCoreApplication: the run path forks and waits by itself
    QCoreApplication app(argc, argv);
    if (command == u"version" || command == u"-version" || command == u"--version")
        return printVersion();
    if (command == u"api" && !args.isEmpty() && args.first() == u"statsquery")
        return statsQuery(args.mid(1));
    return usage();
}
