// The Linux core adapter (xray/xray in the run tree) as a process over the real v2ray and v2ctl:
// signals and exit codes passed through, no v2ray left behind, the rewrite accepted by v2ray,
// refusals reported, and the statistics query. Its documents use free ports of their own, not
// the core's fixed ones.

#include "core/json.h"
#include "e2e_servers.h"
#include "local_http_server.h"
#include "engine/desktop_engine.h"
#include "intake/link_converter.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace {

// Tells the adapter from a real core by a marker text inside the file. A file that is missing or
// cannot be opened also counts as not the adapter.
bool adapterInstalled()
{
    QFile core(QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("xray/xray")));
    return core.open(QIODevice::ReadOnly) && core.readAll().contains("ORVIK-LINUX-CORE-ADAPTER");
}

QString adapter()
{
    return QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("xray/xray"));
}

// Children of `pid`, read from /proc.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 candidate = entry.toLongLong(&isPid);
        if (!isPid || !e2e::alive(candidate))
            continue;
        // A process may end between the folder listing and this read, so one that cannot be opened
        // is skipped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The line reads "pid (name) state parent ...", and the name may itself hold spaces or
        // brackets, so splitting starts after the last ')'. From "42 (a) b) S 7 1" that leaves "S
        // 7 1": fields[0] is the state and fields[1] the parent, 7.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            children << candidate;
    }
    return children;
}

struct Ports
{
    // Must stay the first member: members are initialised in the order of declaration, and the
    // three below read from this list. Asking for the ports in one call is what lets them differ
    // from each other.
    QList<quint16> distinct = freePorts(3);
    quint16 socks = distinct[0];
    quint16 http = distinct[1];
    quint16 api = distinct[2];
};

// The desktop's document shape with sniffing on and a direct proxy outbound.
QByteArray document(const Ports &ports, const QByteArray &proxySecurity = "")
{
    const QByteArray sniffing = R"({"enabled":true,"destOverride":["http","tls","quic"],"metadataOnly":false})";
    QByteArray proxy = R"({"tag":"proxy","protocol":"freedom")";
    // The value is pasted into the JSON as it is, so the caller passes it with its quotes:
    // "reality", quotes included, gives "security":"reality". When empty, the outbound has no
    // streamSettings at all.
    if (!proxySecurity.isEmpty())
        proxy += R"(,"streamSettings":{"network":"tcp","security":)" + proxySecurity + "}";
    proxy += "}";
    return R"({"log":{"loglevel":"warning"},"inbounds":[)"
           R"({"tag":"socks","listen":"127.0.0.1","port":)" +
           QByteArray::number(ports.socks) +
           R"(,"protocol":"socks","settings":{"auth":"noauth","udp":true},"sniffing":)" + sniffing +
           R"(},{"tag":"http","listen":"127.0.0.1","port":)" + QByteArray::number(ports.http) +
           R"(,"protocol":"http","settings":{},"sniffing":)" + sniffing +
           R"(},{"tag":"api","listen":"127.0.0.1","port":)" + QByteArray::number(ports.api) +
           R"(,"protocol":"dokodemo-door","settings":{"address":"127.0.0.1"}}],"outbounds":[)" + proxy +
           R"(,{"tag":"direct","protocol":"freedom"},{"tag":"blackhole","protocol":"blackhole"}],)"
           R"("routing":{"domainStrategy":"UseIp","rules":[{"type":"field","inboundTag":["api"],"outboundTag":"api"}]},)"
           R"("stats":{},"api":{"tag":"api","services":["StatsService"]},)"
           R"("policy":{"system":{"statsOutboundUplink":true,"statsOutboundDownlink":true}}})";
}

// A running adapter with the document written to a temporary file; killed with its group at the end.
struct RunningCore
{
    // Declared before the process so that it is destroyed after it: the folder with config.json
    // goes only once the process object is gone.
    QTemporaryDir dir;
    QProcess process;

    explicit RunningCore(const QByteArray &doc)
    {
        QFile file(dir.filePath(QStringLiteral("config.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(doc);
        file.close();
        // Refusals may come on either stream, so both are merged and a single readAll() holds the
        // whole story for a failure message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Runs in the child before the adapter starts and makes it the leader of a new process
        // group, whose id equals its pid. The destructor can then signal the whole group without
        // hitting the test itself.
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.start(adapter(), {QStringLiteral("run"), QStringLiteral("-config"), file.fileName()});
        process.waitForStarted(10000);
    }
    ~RunningCore()
    {
        // The negative pid addresses the group, so a child still in it goes too. The guard
        // matters: processId() is 0 when nothing runs, and kill() with 0 would signal the test's
        // own group.
        if (process.processId() > 0)
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
    }
    // Polls up to 200 times with 50 ms between, so about ten seconds plus the time of the probes.
    // It gives up early when the adapter has exited, so a refused document fails at once. qWait()
    // keeps events running meanwhile.
    bool waitListening(quint16 port)
    {
        for (int i = 0; i < 200 && process.state() == QProcess::Running; ++i) {
            if (e2e::answers(port))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
};

// Runs the adapter once to its end and returns its standard output; standard error is kept apart
// and handed out only on request. After 15 seconds the process is killed, which is no normal exit,
// so the code becomes -1, a value that fails a comparison with 0.
QByteArray runTool(const QStringList &arguments, int *exitCode, QByteArray *errors = nullptr)
{
    QProcess process;
    process.start(adapter(), arguments);
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished();
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors)
        *errors = process.readAllStandardError();
    return process.readAllStandardOutput();
}

} // namespace

// The cases drive the adapter from outside, by arguments, signals, exit codes and output.
// RunningCore serves those that give it a document to run, runTool() the short commands.
class TestCoreAdapterProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Skipping here skips the whole test class. A missing v2ray, in contrast, is a failure,
        // since the adapter cannot do its work without it.
        if (!adapterInstalled())
            QSKIP("xray/xray is a real core here, not the adapter");
        QVERIFY2(!e2e::program(QStringLiteral("v2ray")).isEmpty(), "v2ray is not installed; run scripts/deps.sh test");
    }

    void version()
    {
        int code = 0;
        const QByteArray out = runTool({QStringLiteral("version")}, &code);
        QCOMPARE(code, 0);
        // One newline means that the version is a single line.
        QCOMPARE(out.count('\n'), 1);
        QVERIFY2(out.contains("v2ray") && out.contains("V2Ray 4."), out.constData());
    }

    // v2ray runs the rewritten document, proxies, answers the statistics query in the current
    // core's form, and ends with the adapter: by a passed-on SIGTERM or with a killed adapter.
    void runsProxiesAndEnds_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("normalExit");
        // With SIGTERM and SIGINT the adapter must end by itself with an exit code. SIGKILL cannot
        // be caught, so QProcess reports a crash there, and v2ray has to end without the adapter's
        // help.
        QTest::newRow("terminated") << int(SIGTERM) << true;
        QTest::newRow("interrupted") << int(SIGINT) << true;
        QTest::newRow("adapter killed") << int(SIGKILL) << false;
    }

    void runsProxiesAndEnds()
    {
        QFETCH(int, signal);
        QFETCH(bool, normalExit);
        const Ports ports;
        RunningCore core(document(ports));
        QVERIFY2(core.waitListening(ports.http), core.process.readAll().constData());
        // Taken while the adapter lives: once it is dead its child gets another parent and could
        // not be found this way. Exactly one child is required, as the check at the end follows
        // the first entry only.
        const QList<qint64> v2ray = childrenOf(core.process.processId());
        QCOMPARE(v2ray.size(), 1);

        LocalHttpServer web;
        web.route("/page", {200, {}, QByteArray(5000, 'x')});
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), ports.http));
        QNetworkReply *reply = nam.get(QNetworkRequest(web.url(QStringLiteral("/page"))));
        // Waits with the event loop running, which the reply needs in order to finish.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        QCOMPARE(reply->readAll(), QByteArray(5000, 'x'));
        reply->deleteLater();

        int code = 0;
        const QByteArray answer = runTool({QStringLiteral("api"), QStringLiteral("statsquery"), QStringLiteral("-s"),
                                           QStringLiteral("127.0.0.1:%1").arg(ports.api), QStringLiteral("-pattern"),
                                           QStringLiteral("outbound>>>")},
                                          &code);
        QCOMPARE(code, 0);
        const Json stats = Json::parse(answer.constBegin(), answer.constEnd());
        // Stays 0 when the answer has no downlink counter for the proxy, so the comparison below
        // fails and shows the answer.
        qint64 proxyDown = 0;
        for (const Json &entry : stats.at("stat")) {
            if (entry.at("name") == "outbound>>>proxy>>>traffic>>>downlink")
                proxyDown = entry.at("value").get<qint64>();
            // Zero counters carry no value at all, as in the current core.
            if (entry.contains("value"))
                QVERIFY(entry.at("value").is_number_integer() && entry.at("value").get<qint64>() > 0);
        }
        // The page alone is 5000 bytes and response headers may add to the count, hence at least
        // 5000 and not exactly.
        QVERIFY2(proxyDown >= 5000, answer.constData());

        ::kill(pid_t(core.process.processId()), signal);
        QVERIFY(core.process.waitForFinished(5000));
        QCOMPARE(core.process.exitStatus() == QProcess::NormalExit, normalExit);
        // The adapter is gone by now, but v2ray may take a moment longer, so its end and the
        // closing of its port are polled for and not checked just once.
        QTRY_VERIFY(!e2e::alive(v2ray.first()));
        QTRY_VERIFY(!e2e::answers(ports.http));
    }

    // Three stages of refusal: a setting v2ray would not honour, a text cut off in the middle of
    // an array, and a document that is valid JSON but names an unknown protocol. The same ports
    // serve all rows, which run one after another.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QByteArray>("reason");
        const Ports ports;
        QTest::newRow("security v2ray would drop") << document(ports, R"("reality")") << QByteArray("reality");
        QTest::newRow("not JSON") << QByteArray("{\"inbounds\": [") << QByteArray("not valid JSON");
        // The replacement hits both freedom outbounds, "proxy" and "direct".
        QTest::newRow("refused by v2ray itself")
            << document(ports).replace(R"("protocol":"freedom")", R"("protocol":"no-such-protocol")")
            << QByteArray("no-such-protocol");
    }

    void refusals()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QByteArray, reason);
        RunningCore core(doc);
        QVERIFY(core.process.waitForFinished(10000));
        QCOMPARE(core.process.exitStatus(), QProcess::NormalExit);
        // The code is the same whichever stage refuses, so only the text in the output tells the
        // reasons apart.
        QCOMPARE(core.process.exitCode(), 23);
        const QByteArray output = core.process.readAll();
        QVERIFY2(output.contains(reason), output.constData());
    }

    // Documents as the client writes them (sniffing on), from links of every shape: what v2ray can
    // carry is accepted after the rewrite, the rest is refused with a reason instead of running
    // with something left out.
    void clientDocuments_data()
    {
        QTest::addColumn<QString>("link");
        // Empty means the document must be accepted; otherwise it is a text that the refusal has
        // to contain.
        QTest::addColumn<QByteArray>("refusal");
        const QString id = QStringLiteral("b831381d-6324-4d53-ad4f-8cda48b30811");
        // Ends with the question mark, so a row adds just its query parameters.
        const QString vless = QStringLiteral("vless://") + id + QStringLiteral("@s.example:443?");
        // Builds a vmess link: a JSON object in base64 after the scheme. The rows vary the
        // transport and the TLS setting, and an empty `tls` leaves that field an empty string.
        const auto vmess = [&id](const char *net, const char *tls) {
            const QByteArray body =
                QStringLiteral(R"({"v":"2","ps":"n","add":"s.example","port":"443","id":"%1","aid":"0",)"
                               R"("net":"%2","type":"none","host":"h.example","path":"/v","tls":"%3"})")
                    .arg(id, QLatin1String(net), QLatin1String(tls))
                    .toUtf8();
            return QStringLiteral("vmess://") + QString::fromLatin1(body.toBase64());
        };
        // The part before the @ is base64 of method and password, such as "aes-256-gcm:pw".
        const auto ss = [](const char *method) {
            return QStringLiteral("ss://") + QString::fromLatin1(QByteArray(method).append(":pw").toBase64()) +
                   QStringLiteral("@s.example:8388#n");
        };
        QTest::newRow("vless tcp") << vless + "type=tcp&security=none" << QByteArray();
        QTest::newRow("vless ws tls")
            << vless + "type=ws&path=%2Fws&host=w.example&security=tls&sni=s.example&alpn=h2,http/1.1&fp=chrome"
            << QByteArray();
        QTest::newRow("vless h2 tls") << vless + "type=h2&path=/h2&host=h.example&security=tls" << QByteArray();
        QTest::newRow("vless kcp") << vless + "type=kcp&headerType=wechat-video&seed=s33d" << QByteArray();
        QTest::newRow("vless quic") << vless + "type=quic&quicSecurity=aes-128-gcm&key=k&headerType=srtp"
                                    << QByteArray();
        QTest::newRow("vless tcp http header")
            << vless + "type=tcp&headerType=http&host=a.example&path=/p" << QByteArray();
        QTest::newRow("vless tls pinned")
            << vless + "security=tls&sni=s.example&pcs=abcdef&vcn=v.example" << QByteArray();
        QTest::newRow("vmess tcp tls") << vmess("tcp", "tls") << QByteArray();
        QTest::newRow("vmess ws") << vmess("ws", "") << QByteArray();
        QTest::newRow("trojan") << QStringLiteral("trojan://pw@s.example:443#n") << QByteArray();
        QTest::newRow("shadowsocks aead") << ss("aes-256-gcm") << QByteArray();
        QTest::newRow("socks with user") << QStringLiteral("socks://") +
                                                QString::fromLatin1(QByteArray("u:p").toBase64()) +
                                                QStringLiteral("@s.example:1080#n")
                                         << QByteArray();
        QTest::newRow("socks") << QStringLiteral("socks://s.example:1080#n") << QByteArray();
        // From here on the rows expect a refusal, and the text looked for names the feature that
        // cannot be carried.
        QTest::newRow("vless reality") << vless + "security=reality&sni=r.example&pbk=key&sid=01&fp=chrome"
                                       << QByteArray("reality");
        QTest::newRow("vless grpc") << vless + "type=grpc&serviceName=svc&security=tls" << QByteArray("grpc");
        QTest::newRow("vless xhttp") << vless + "type=xhttp&path=/x&security=tls" << QByteArray("xhttp");
        QTest::newRow("shadowsocks 2022") << ss("2022-blake3-aes-128-gcm") << QByteArray("2022-blake3-aes-128-gcm");
        QTest::newRow("hysteria2") << QStringLiteral("hy2://auth@s.example:443?sni=s.example#n")
                                   << QByteArray("hysteria");
    }

    void clientDocuments()
    {
        QFETCH(QString, link);
        QFETCH(QByteArray, refusal);
        Json base = Json::parse(LinkConverter::fromLink(link)->documentJson().toStdString());
        // Turns sniffing on for the first inbound, with the same values as document() uses, before
        // the engine prepares the document for the core.
        base["inbounds"][0]["sniffing"] = {
            {"enabled", true}, {"destOverride", {"http", "tls", "quic"}}, {"metadataOnly", false}};
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("config.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DesktopEngine::_prepare(QString::fromStdString(base.dump())).toUtf8());
        file.close();

        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        // With -test the document is checked and not run, so the made-up s.example servers need
        // not exist.
        check.start(adapter(),
                    {QStringLiteral("run"), QStringLiteral("-test"), QStringLiteral("-config"), file.fileName()});
        QVERIFY(check.waitForFinished(15000));
        const QByteArray output = check.readAll();
        if (refusal.isEmpty()) {
            // Both signs are asked for: the exit code and v2ray's own message that it accepted the
            // configuration.
            QVERIFY2(check.exitCode() == 0 && output.contains("Configuration OK"), output.constData());
        } else {
            // The same code as in refusals(), so refusing while testing looks like refusing to
            // run.
            QCOMPARE(check.exitCode(), 23);
            QVERIFY2(output.contains(refusal), output.constData());
        }
    }

    // Nothing is expected to listen on a port just reported free, so the query has no core to talk
    // to. It must then fail with a non-zero code, leave standard output empty so that a reader
    // never takes an error for statistics, and explain itself on standard error.
    void statsQueryWithoutCore()
    {
        int code = 0;
        QByteArray errors;
        const QByteArray out = runTool({QStringLiteral("api"), QStringLiteral("statsquery"), QStringLiteral("-s"),
                                        QStringLiteral("127.0.0.1:%1").arg(freePort()), QStringLiteral("-pattern"),
                                        QStringLiteral("outbound>>>")},
                                       &code, &errors);
        QVERIFY(code != 0);
        QCOMPARE(out, QByteArray());
        QVERIFY2(errors.contains("failed"), errors.constData());
    }
};

// Provides a QCoreApplication, enough for processes, timers and networking, so the test runs
// without a display.
QTEST_GUILESS_MAIN(TestCoreAdapterProcess)
#include "tst_core_adapter_process.moc"
