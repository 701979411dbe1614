#include "core_adapter.h"

#include <QRegularExpression>
#include <QTest>

namespace {

Json parsed(const QByteArray &text)
{
    return Json::parse(text.constBegin(), text.constEnd());
}

// A document as the desktop writes it, with sniffing on and a TLS outbound.
const char *desktopDocument = R"({"log":{"loglevel":"warning"},"inbounds":[
 {"tag":"socks","listen":"127.0.0.1","port":10808,"protocol":"socks","settings":{"auth":"noauth","udp":true},
  "sniffing":{"enabled":true,"destOverride":["http","tls","quic"],"metadataOnly":false}},
 {"tag":"http","listen":"127.0.0.1","port":10809,"protocol":"http","settings":{},
  "sniffing":{"enabled":true,"destOverride":["http","tls","quic"],"metadataOnly":false}},
 {"tag":"api","listen":"127.0.0.1","port":10085,"protocol":"dokodemo-door","settings":{"address":"127.0.0.1"}}],
 "outbounds":[{"tag":"proxy","protocol":"trojan","settings":{"servers":[{"address":"127.0.0.1","password":"pw","port":443}]},
  "streamSettings":{"network":"quic","security":"tls","tlsSettings":{"serverName":"","fingerprint":"randomized"}}},
  {"tag":"direct","protocol":"freedom","streamSettings":{"sockopt":{"domainStrategy":"UseIP"}}},
  {"tag":"blackhole","protocol":"blackhole"}],
 "dns":{"servers":["1.1.1.1"]},"routing":{"domainStrategy":"UseIp","rules":[{"type":"field","inboundTag":["api"],"outboundTag":"api"}]},
 "stats":{},"api":{"tag":"api","services":["StatsService"]},
 "policy":{"system":{"statsOutboundUplink":true,"statsOutboundDownlink":true}}})";

QByteArray withSecurity(const char *security)
{
    return QByteArray(desktopDocument).replace(R"("security":"tls")", QByteArray(R"("security":)") + security);
}

} // namespace

class TestCoreAdapter : public QObject
{
    Q_OBJECT

private slots:
    void adaptDocument_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray desktop(desktopDocument);
        // Only the "quic" sniffing target goes; the quic transport, the TLS extras v2ray ignores,
        // the api inbound and every key order stay as they were.
        QTest::newRow("sniffing on") << desktop
                                     << QByteArray(desktop).replace(R"(["http","tls","quic"])", R"(["http","tls"])");
        const QByteArray off = QByteArray(desktop).replace(
            R"({"enabled":true,"destOverride":["http","tls","quic"],"metadataOnly":false})", R"({"enabled":false})");
        QTest::newRow("sniffing off") << off << off;
        QTest::newRow("quic alone")
            << QByteArray(R"({"inbounds":[{"tag":"socks","sniffing":{"destOverride":["quic"],"enabled":true}}]})")
            << QByteArray(R"({"inbounds":[{"tag":"socks","sniffing":{"destOverride":[],"enabled":true}}]})");
        QTest::newRow("quic in other places")
            << QByteArray(R"({"inbounds":[{"tag":"quic","sniffing":{"quic":"quic"}},"quic"],"outbounds":[]})")
            << QByteArray(R"({"inbounds":[{"tag":"quic","sniffing":{"quic":"quic"}},"quic"],"outbounds":[]})");
        QTest::newRow("inbounds not a list") << QByteArray(R"({"inbounds":{"sniffing":{"destOverride":["quic"]}}})")
                                             << QByteArray(R"({"inbounds":{"sniffing":{"destOverride":["quic"]}}})");
        for (const char *accepted : {R"("")", R"("none")", R"("TLS")"}) {
            const QByteArray input = withSecurity(accepted);
            QTest::addRow("security %s", accepted)
                << input << QByteArray(input).replace(R"(["http","tls","quic"])", R"(["http","tls"])");
        }
    }

    void adaptDocument()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(json::qstr(CoreAdapter::adaptDocument(parsed(input)).dump()), json::qstr(parsed(expected).dump()));
    }

    // v2ray 4.34 would accept these and connect without the security layer the server expects.
    void refusesWhatWouldRunUnprotected_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("reality") << withSecurity(R"("reality")");
        QTest::newRow("xtls") << withSecurity(R"("xtls")");
        QTest::newRow("not text") << withSecurity("true");
    }

    void refusesWhatWouldRunUnprotected()
    {
        QFETCH(QByteArray, input);
        QVERIFY_THROWS_EXCEPTION(AdapterRefusal, CoreAdapter::adaptDocument(parsed(input)));
    }

    void refusesNonObject() { QVERIFY_THROWS_EXCEPTION(std::runtime_error, CoreAdapter::adaptDocument(parsed("[]"))); }

    void statsAnswer_data()
    {
        QTest::addColumn<QByteArray>("protoText");
        QTest::addColumn<QByteArray>("expected");

        // Exactly as v2ctl 4.34 prints it: zero counters carry no value line.
        QTest::newRow("v2ctl answer") << QByteArray("stat: <\n  name: \"outbound>>>direct>>>traffic>>>downlink\"\n>\n"
                                                    "stat: <\n  name: \"outbound>>>proxy>>>traffic>>>uplink\"\n"
                                                    "  value: 98\n>\nstat: <\n"
                                                    "  name: \"outbound>>>proxy>>>traffic>>>downlink\"\n"
                                                    "  value: 1099511627776\n>\n\n")
                                      << QByteArray(R"({"stat":[{"name":"outbound>>>direct>>>traffic>>>downlink"},
                                             {"name":"outbound>>>proxy>>>traffic>>>uplink","value":98},
                                             {"name":"outbound>>>proxy>>>traffic>>>downlink","value":1099511627776}]})");
        QTest::newRow("nothing matched") << QByteArray("\n") << QByteArray("{}");
        QTest::newRow("empty output") << QByteArray() << QByteArray("{}");
        // Newer protobuf printers use braces, optional colons and irregular spacing.
        QTest::newRow("brace style")
            << QByteArray("stat {\n  name:  \"a>>>uplink\"\n  value:  7\n}\nstat: {name: 'b' value: 0},")
            << QByteArray(R"({"stat":[{"name":"a>>>uplink","value":7},{"name":"b"}]})");
        QTest::newRow("escapes") << QByteArray(
                                        "stat: < name: \"caf\\303\\251 \\\"x\\\"\\\\\\x41\" \"\\u00e9\" value: 1 >")
                                 << QByteArray("{\"stat\":[{\"name\":\"café \\\"x\\\"\\\\Aé\",\"value\":1}]}");
        QTest::newRow("unknown fields skipped")
            << QByteArray("stat: < name: \"n\" extra: < deep: 1 > value: 5 > other: \"x\"")
            << QByteArray(R"({"stat":[{"name":"n","value":5}]})");
        QTest::newRow("value beyond int64") << QByteArray("stat: < name: \"n\" value: 18446744073709551615 >")
                                            << QByteArray(R"({"stat":[{"name":"n","value":9223372036854775807}]})");
    }

    void statsAnswer()
    {
        QFETCH(QByteArray, protoText);
        QFETCH(QByteArray, expected);
        const QByteArray answer = CoreAdapter::statsAnswerToJson(protoText);
        QCOMPARE(json::qstr(parsed(answer).dump()), json::qstr(parsed(expected).dump()));
        if (expected == "{}")
            QCOMPARE(answer, QByteArray("{}"));
    }

    void malformedStatsAnswer_data()
    {
        QTest::addColumn<QByteArray>("protoText");
        QTest::newRow("unterminated message") << QByteArray("stat: <\n  name: \"a\"\n");
        QTest::newRow("unterminated string") << QByteArray("stat: < name: \"a >");
        QTest::newRow("stray close") << QByteArray("stat: < name: \"a\" > >");
        QTest::newRow("usage text") << QByteArray("v2ctl api [--server=127.0.0.1:8080] Service.Method Request\n");
        QTest::newRow("value not a number") << QByteArray("stat: < name: \"a\" value: lots >");
        QTest::newRow("stat not a message") << QByteArray("stat: 3");
    }

    void malformedStatsAnswer()
    {
        QFETCH(QByteArray, protoText);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CoreAdapter::statsAnswerToJson(protoText));
    }

    void queryRequest_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("client's pattern") << "outbound>>>" << false << R"(pattern: "outbound>>>" reset: false)";
        QTest::newRow("quotes and controls") << "a\"b\\c\nd" << true << "pattern: \"a\\\"b\\\\c\\012d\" reset: true";
        QTest::newRow("non-ascii") << QString::fromUtf8("é") << false << "pattern: \"\\303\\251\" reset: false";
    }

    void queryRequest()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, reset);
        QFETCH(QString, expected);
        QCOMPARE(CoreAdapter::queryRequest(pattern, reset), expected);
    }

    // The version line must say what runs, and must not pass for a real core's version.
    void versionLine()
    {
        const QString line = CoreAdapter::versionLine("V2Ray 4.34.0 (user) 20230518-074445 (go1.19.8 linux/amd64)\n");
        QVERIFY(line.contains("v2ray"));
        QVERIFY(line.contains("V2Ray 4.34.0 (user) 20230518-074445 (go1.19.8 linux/amd64)"));
        QVERIFY(!line.contains('\n'));
        QVERIFY(!QRegularExpression("Xray\\s+([\\d.]+)").match(line).hasMatch());
        QVERIFY(CoreAdapter::versionLine("").contains("not found"));
    }
};

QTEST_GUILESS_MAIN(TestCoreAdapter)
#include "tst_core_adapter.moc"
