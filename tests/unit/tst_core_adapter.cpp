/*
 * Checks the translation layer between a client that writes Xray-style configuration and asks for
 * traffic counters, and a v2ray 4.34 core. Configuration goes one way: adaptDocument() changes
 * what the core can't take or refuses the document. Counters travel by two routes, as protobuf
 * text through v2ctl or as a length-prefixed binary message, each with a request builder and an
 * answer reader. Both readers must end in the same JSON, so callers need not know which route was
 * used. Input that can't be read must throw and not pass for an empty answer.
 */
#include "core_adapter.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Throws on text that is not valid JSON, so a typing mistake in a row shows up as an exception and
// not as a wrong comparison.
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

// Takes the value as raw JSON, quotes included, so that a row can also put in something that is
// not a string, such as true. It relies on the exact text "security":"tls" standing in
// desktopDocument; if that is reformatted, the replacement silently does nothing.
QByteArray withSecurity(const char *security)
{
    return QByteArray(desktopDocument).replace(R"("security":"tls")", QByteArray(R"("security":)") + security);
}

} // namespace

// Each of the row-driven tests comes in pairs: good input is compared with an expected result, and
// bad input has its own method that expects an exception.
class TestCoreAdapter : public QObject
{
    Q_OBJECT

private slots:
    // Expected documents are made from the input by text replacement, so each row states just the
    // one difference that is allowed. replace() acts on every match, which covers the socks and
    // the http inbound at once.
    void adaptDocument_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        const QByteArray desktop(desktopDocument);
        // Only the "quic" sniffing target goes; the quic transport, the TLS extras v2ray ignores,
        // the api inbound and every key order stay as they were.
        QTest::newRow("sniffing on") << desktop
                                     << QByteArray(desktop).replace(R"(["http","tls","quic"])", R"(["http","tls"])");
        // With sniffing off there is no target list to trim, so input and expected output are the
        // same document.
        const QByteArray off = QByteArray(desktop).replace(
            R"({"enabled":true,"destOverride":["http","tls","quic"],"metadataOnly":false})", R"({"enabled":false})");
        QTest::newRow("sniffing off") << off << off;
        // Removing the only target leaves an empty list in place; neither the list nor the enabled
        // flag is dropped.
        QTest::newRow("quic alone")
            << QByteArray(R"({"inbounds":[{"tag":"socks","sniffing":{"destOverride":["quic"],"enabled":true}}]})")
            << QByteArray(R"({"inbounds":[{"tag":"socks","sniffing":{"destOverride":[],"enabled":true}}]})");
        // Only entries of destOverride count. The same word as a tag, as a key or value beside
        // that list, or as an inbound that is not even an object must survive, and must not cause
        // an exception.
        QTest::newRow("quic in other places")
            << QByteArray(R"({"inbounds":[{"tag":"quic","sniffing":{"quic":"quic"}},"quic"],"outbounds":[]})")
            << QByteArray(R"({"inbounds":[{"tag":"quic","sniffing":{"quic":"quic"}},"quic"],"outbounds":[]})");
        // An object in place of the inbounds list is passed through untouched, even though a
        // matching destOverride lies inside it.
        QTest::newRow("inbounds not a list") << QByteArray(R"({"inbounds":{"sniffing":{"destOverride":["quic"]}}})")
                                             << QByteArray(R"({"inbounds":{"sniffing":{"destOverride":["quic"]}}})");
        // Besides "tls", an empty value, "none" and an upper-case spelling are accepted. The value
        // itself comes out as it went in, with its case kept; only the sniffing list differs.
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
        // Both sides are parsed and dumped again, which takes the line breaks and indentation of
        // desktopDocument out of the comparison.
        QCOMPARE(json::qstr(CoreAdapter::adaptDocument(parsed(input)).dump()), json::qstr(parsed(expected).dump()));
    }

    // v2ray 4.34 would accept these and connect without the security layer the server expects.
    void refusesWhatWouldRunUnprotected_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("reality") << withSecurity(R"("reality")");
        QTest::newRow("xtls") << withSecurity(R"("xtls")");
        // A value that is not a string can't be matched against the accepted ones, so it is
        // refused like an unknown name and not ignored.
        QTest::newRow("not text") << withSecurity("true");
    }

    void refusesWhatWouldRunUnprotected()
    {
        QFETCH(QByteArray, input);
        // The exact exception type matters here: AdapterRefusal marks a readable document that
        // must not be run, while the tests for unusable input ask for std::runtime_error.
        QVERIFY_THROWS_EXCEPTION(AdapterRefusal, CoreAdapter::adaptDocument(parsed(input)));
    }

    // "[]" is valid JSON, so parsed() succeeds and the exception has to come from adaptDocument()
    // itself.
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
        // v2ctl prints a bare newline when no counter matches. That is a valid answer and gives an
        // empty object, not an error.
        QTest::newRow("nothing matched") << QByteArray("\n") << QByteArray("{}");
        QTest::newRow("empty output") << QByteArray() << QByteArray("{}");
        // Newer protobuf printers use braces, optional colons and irregular spacing.
        QTest::newRow("brace style")
            << QByteArray("stat {\n  name:  \"a>>>uplink\"\n  value:  7\n}\nstat: {name: 'b' value: 0},")
            << QByteArray(R"({"stat":[{"name":"a>>>uplink","value":7},{"name":"b"}]})");
        QTest::newRow("escapes") << QByteArray(
                                        "stat: < name: \"caf\\303\\251 \\\"x\\\"\\\\\\x41\" \"\\u00e9\" value: 1 >")
                                 << QByteArray("{\"stat\":[{\"name\":\"café \\\"x\\\"\\\\Aé\",\"value\":1}]}");
        // The nested message has to be skipped up to its own closing bracket; stopping earlier
        // would lose the value 5 that follows it.
        QTest::newRow("unknown fields skipped")
            << QByteArray("stat: < name: \"n\" extra: < deep: 1 > value: 5 > other: \"x\"")
            << QByteArray(R"({"stat":[{"name":"n","value":5}]})");
        // The input is 2^64 - 1, which a signed 64-bit number can't hold. It is capped at 2^63 - 1
        // and does not wrap round to a negative counter.
        QTest::newRow("value beyond int64") << QByteArray("stat: < name: \"n\" value: 18446744073709551615 >")
                                            << QByteArray(R"({"stat":[{"name":"n","value":9223372036854775807}]})");
    }

    void statsAnswer()
    {
        QFETCH(QByteArray, protoText);
        QFETCH(QByteArray, expected);
        const QByteArray answer = CoreAdapter::statsAnswerToJson(protoText);
        QCOMPARE(json::qstr(parsed(answer).dump()), json::qstr(parsed(expected).dump()));
        // Parsing would hide extra whitespace, so the empty answer is also compared byte for byte.
        if (expected == "{}")
            QCOMPARE(answer, QByteArray("{}"));
    }

    // Each of these must throw. If one were read as "{}", a failed query would look like a query
    // that matched no counter.
    void malformedStatsAnswer_data()
    {
        QTest::addColumn<QByteArray>("protoText");
        QTest::newRow("unterminated message") << QByteArray("stat: <\n  name: \"a\"\n");
        QTest::newRow("unterminated string") << QByteArray("stat: < name: \"a >");
        QTest::newRow("stray close") << QByteArray("stat: < name: \"a\" > >");
        // Help text printed in place of an answer must fail as well, although it begins with a
        // plain word much like a field name.
        QTest::newRow("usage text") << QByteArray("v2ctl api [--server=127.0.0.1:8080] Service.Method Request\n");
        QTest::newRow("value not a number") << QByteArray("stat: < name: \"a\" value: lots >");
        // Unknown fields are skipped whatever they hold, but stat is a known one and must be a
        // message.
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
        // The newline becomes \012, always with three octal digits, so that the "d" after it can't
        // be read as part of the escape. Quote and backslash each get a backslash in front.
        QTest::newRow("quotes and controls") << "a\"b\\c\nd" << true << "pattern: \"a\\\"b\\\\c\\012d\" reset: true";
        // Escaping works on UTF-8 bytes and not on characters: é is c3 a9, written in octal as
        // \303\251, which keeps the request plain ASCII.
        QTest::newRow("non-ascii") << QString::fromUtf8("é") << false << "pattern: \"\\303\\251\" reset: false";
    }

    void queryRequest()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, reset);
        QFETCH(QString, expected);
        QCOMPARE(CoreAdapter::queryRequest(pattern, reset), expected);
    }

    // Expected bytes carry an explicit size, because a QByteArray built from a literal alone would
    // stop at the first zero byte. In the long row 200 is above 127, so its length takes two
    // varint bytes, c8 01, and the message is 1 + 2 + 200 = 203 bytes, cb in the prefix.
    void statsRequestMessage_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QByteArray>("expected");
        // The length prefix, then pattern (field 1, length-delimited) and reset (field 2, varint).
        QTest::newRow("client's pattern")
            << "outbound>>>" << false << QByteArray("\x00\x00\x00\x00\x0d\x0a\x0boutbound>>>", 18);
        // The prefix is a zero flag byte and a four-byte big-endian length, here 5. Then come 0a
        // 01 61 for the pattern "a" and 10 01 for reset = true.
        QTest::newRow("reset") << "a" << true << QByteArray("\x00\x00\x00\x00\x05\x0a\x01\x61\x10\x01", 10);
        // An empty string and false are the protobuf defaults and are not written, so just the
        // five prefix bytes with length 0 remain.
        QTest::newRow("empty pattern, no reset: an empty message") << "" << false << QByteArray(5, '\0');
        // Lengths count UTF-8 bytes: the single character é gives 02, and the message is 4 bytes
        // long.
        QTest::newRow("non-ascii as UTF-8")
            << QString::fromUtf8("é") << false << QByteArray("\x00\x00\x00\x00\x04\x0a\x02\xc3\xa9", 9);
        // A pattern of 200 bytes needs a two-byte length.
        QTest::newRow("long pattern") << QString(200, u'x') << false
                                      << QByteArray("\x00\x00\x00\x00\xcb\x0a\xc8\x01", 8) + QByteArray(200, 'x');
    }

    void statsRequestMessage()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, reset);
        QFETCH(QByteArray, expected);
        // Hex text is compared so that a failure shows the differing bytes, most of which can't be
        // printed.
        QCOMPARE(CoreAdapter::statsRequestMessage(pattern, reset).toHex(' '), expected.toHex(' '));
    }

    // The rows hold the bare message; statsResponse() adds the prefix. In the first row 2a is 42 =
    // 2 + 38 + 2, for the name's header, the name and the value field. The explicit zero value
    // there must vanish from the JSON, as it does on the text route.
    void statsResponse_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("expected");
        // Stat {name "n", value v}: 0a <len> 0a 01 'n' 10 <varint v>.
        QTest::newRow("as v2ray answers") << QByteArray("\x0a\x2a\x0a\x26outbound>>>direct>>>traffic>>>downlink"
                                                        "\x10\x00"
                                                        "\x0a\x27\x0a\x23outbound>>>proxy>>>traffic>>>uplink\x10\x62",
                                                        85)
                                          << QByteArray(R"({"stat":[{"name":"outbound>>>direct>>>traffic>>>downlink"},
                                                {"name":"outbound>>>proxy>>>traffic>>>uplink","value":98}]})");
        QTest::newRow("nothing matched") << QByteArray() << QByteArray("{}");
        // Each varint byte carries seven bits, lowest first. Five 80 bytes give 35 zero bits and
        // the last byte 20 is 2^5, so the value is 2^35 × 2^5 = 2^40, too large for 32 bits.
        QTest::newRow("2^40") << QByteArray("\x0a\x0a\x0a\x01n\x10\x80\x80\x80\x80\x80\x20", 12)
                              << QByteArray(R"({"stat":[{"name":"n","value":1099511627776}]})");
        // The low three bits of a tag tell how far to skip: 1d is followed by four bytes, 21 by
        // eight, and 1a by a length and that many bytes. The value 10 05 lies between them, so one
        // wrong step would lose it.
        QTest::newRow("unknown fields skipped")
            << QByteArray("\x0a\x16\x0a\x01n\x1d\x01\x02\x03\x04\x21\x01\x02\x03\x04\x05\x06\x07\x08\x10\x05\x1a\x01x",
                          24)
            << QByteArray(R"({"stat":[{"name":"n","value":5}]})");
    }

    void statsResponse()
    {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, expected);
        QByteArray body(5, '\0');
        // Only the lowest byte of the big-endian length is filled in, so a row's message must stay
        // below 256 bytes; the longest one has 85.
        body[4] = char(message.size());
        const QByteArray answer = CoreAdapter::statsResponseToJson(body + message);
        QCOMPARE(json::qstr(parsed(answer).dump()), json::qstr(parsed(expected).dump()));
        // The same JSON as the answer read from v2ctl's text.
        if (expected == "{}")
            QCOMPARE(answer, CoreAdapter::statsAnswerToJson({}));
    }

    void malformedStatsResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Even an answer without counters has the five prefix bytes, so an empty body is an error
        // here, unlike the empty text that statsAnswerToJson() accepts.
        QTest::newRow("no message") << QByteArray();
        QTest::newRow("prefix cut off") << QByteArray("\x00\x00\x00", 3);
        // The first byte is the compression flag. A set flag is refused even though the length is
        // zero and there is nothing to unpack.
        QTest::newRow("compressed") << QByteArray("\x01\x00\x00\x00\x00", 5);
        // The prefix announces nine bytes but two follow, so the length has to be checked against
        // the body before anything is read.
        QTest::newRow("length beyond the body") << QByteArray("\x00\x00\x00\x00\x09\x0a\x01", 7);
        // Here the prefix is right, but the field inside claims five bytes and has one left, so
        // inner lengths need a check of their own.
        QTest::newRow("field cut off") << QByteArray("\x00\x00\x00\x00\x03\x0a\x05\x0a", 8);
        // The last byte, 80, has its continuation bit set and nothing comes after it, so the
        // number never ends.
        QTest::newRow("number cut off") << QByteArray("\x00\x00\x00\x00\x04\x0a\x02\x10\x80", 9);
        // 0f is field 1 with wire type 7, which protobuf does not define. Its size can't be known,
        // so it can't be skipped like an unknown field.
        QTest::newRow("unknown wire type") << QByteArray("\x00\x00\x00\x00\x01\x0f", 6);
    }

    void malformedStatsResponse()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, CoreAdapter::statsResponseToJson(body));
    }

    // The version line must say what runs, and must not pass for a real core's version.
    void versionLine()
    {
        const QString line = CoreAdapter::versionLine("V2Ray 4.34.0 (user) 20230518-074445 (go1.19.8 linux/amd64)\n");
        QVERIFY(line.contains("v2ray"));
        QVERIFY(line.contains("V2Ray 4.34.0 (user) 20230518-074445 (go1.19.8 linux/amd64)"));
        // The line end of the core's output must be gone, so that the result stays a single line.
        QVERIFY(!line.contains('\n'));
        // The text may mention other names, but "Xray" followed directly by a number would read as
        // that core's version.
        QVERIFY(!QRegularExpression("Xray\\s+([\\d.]+)").match(line).hasMatch());
        // Empty output, as when no core answered, still gives a line that says so and not an empty
        // string.
        QVERIFY(CoreAdapter::versionLine("").contains("not found"));
    }
};

// Creates a core application without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestCoreAdapter)
#include "tst_core_adapter.moc"
