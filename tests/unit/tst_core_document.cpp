// The document the core runs with: the base document with the user's DNS and sniffing, and its
// desktop form with the local inbounds and the statistics service.

#include "engine/desktop_engine.h"
#include "models/vpn_config.h"
#include "service/core_document.h"
#include "test_store.h"

#include <QTest>

#include <stdexcept>

namespace {

// Passes an expected literal through the same parse and dump as the code under test, so its line
// breaks and indentation drop out before the texts are compared. A literal that does not parse is
// a mistake in the test itself, so qFatal ends the whole run instead of failing one row.
QString canonical(const QString &text)
{
    const std::optional<Json> value = json::parse(text);
    if (!value)
        qFatal("bad expected JSON in test: %s", qPrintable(text));
    return json::dump(*value);
}

// Wraps a link in the entry that CoreDocument::base takes. Just the link varies between the tests;
// the other fields are fixed filler, and none of the expected documents contains them.
VpnConfig entry(const QString &link)
{
    return VpnConfig(QStringLiteral("id"), QStringLiteral("name"), link, QStringLiteral("VLESS"), QStringLiteral("h"),
                     1, std::nullopt);
}

// Expected twice over: as the sniffing object of the base document's first inbound, and again in
// the socks and http inbounds that DesktopEngine::_prepare writes.
const char *const sniffingOn = R"({"enabled":true,"destOverride":["http","tls","quic"],"metadataOnly":false})";
const char *const sniffingOff = R"({"enabled":false})";

} // namespace

// Follows the document through its two stages. CoreDocument::base turns a link and the settings
// into text, and DesktopEngine::_prepare turns such text into the form the desktop core runs. The
// first test chains both stages; the others feed one stage alone, base with bad links and _prepare
// with handwritten text.
class TestCoreDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenDocument_data();
    void writtenDocument();
    void conversionErrorsPassThrough_data();
    void conversionErrorsPassThrough();
    void prepareKeepsWhatItDoesNotOwn_data();
    void prepareKeepsWhatItDoesNotOwn();
    void prepareRefusesNonDocuments_data();
    void prepareRefusesNonDocuments();

private:
    // A member and not a local, so one instance exists before the first test function runs and
    // lasts until after the last.
    TestStore _store;
};

void TestCoreDocument::writtenDocument_data()
{
    QTest::addColumn<bool>("sniffing");
    QTest::addColumn<QString>("dnsPreset");
    QTest::addColumn<QString>("customDns");
    // This column and sniffingObject hold JSON fragments, not plain values. They are pasted
    // unquoted into the expected documents, so each must be valid JSON by itself.
    QTest::addColumn<QString>("servers");
    QTest::addColumn<QString>("sniffingObject");

    QTest::newRow("sniffing off, preset dns") << false << "google"
                                              << ""
                                              << R"(["8.8.8.8","8.8.4.4"])" << QString::fromLatin1(sniffingOff);
    // The custom list mixes separators on purpose: a comma with a space, then a line break with
    // two spaces. Three bare addresses must come out, in the order typed, with no blanks and no
    // empty entry between them.
    QTest::newRow("sniffing on, custom dns")
        << true << "custom"
        << "1.1.1.1, 9.9.9.9\n  94.140.14.14"
        << R"(["1.1.1.1","9.9.9.9","94.140.14.14"])" << QString::fromLatin1(sniffingOn);
}

void TestCoreDocument::writtenDocument()
{
    QFETCH(bool, sniffing);
    QFETCH(QString, dnsPreset);
    QFETCH(QString, customDns);
    QFETCH(QString, servers);
    QFETCH(QString, sniffingObject);

    VpnSettings settings;
    settings.sniffing = sniffing;
    settings.dnsPreset = dnsPreset;
    settings.customDns = customDns;

    // The link gives just a password, host, port and name, so the remaining values in the expected
    // outbound, such as "fingerprint":"randomized" and the empty serverName, are what base fills
    // in when a link is silent.
    const QString base = CoreDocument::base(entry(QStringLiteral("trojan://pw@t.example:8443#T")), settings);
    // Checked on the raw text, because parsing would lose what this guards: the two-space
    // indentation, and a log object that comes first and opens with "access".
    QVERIFY(base.startsWith(QLatin1String("{\n  \"log\": {\n    \"access\"")));
    const std::optional<Json> baseDocument = json::parse(base);
    // QVERIFY returns from the function on failure, so the dereferences below are reached only
    // when the optional holds a value.
    QVERIFY(baseDocument);
    QCOMPARE(json::dump((*baseDocument)["dns"]), canonical(QStringLiteral(R"({"servers":%1})").arg(servers)));
    // The first inbound is where _prepare will find the sniffing object that it copies to the
    // socks and http inbounds, so it is checked here before the second stage runs.
    QCOMPARE(json::dump((*baseDocument)["inbounds"][0]["sniffing"]), canonical(sniffingObject));

    // The base inbound (10807, "in_proxy") and the empty routing lists are gone; the api inbound
    // never sniffs; the log is reduced to its level.
    const QString expected = QStringLiteral(R"({
        "log":{"loglevel":"warning"},
        "inbounds":[
            {"tag":"socks","listen":"127.0.0.1","port":10808,"protocol":"socks",
             "settings":{"auth":"noauth","udp":true},"sniffing":%2},
            {"tag":"http","listen":"127.0.0.1","port":10809,"protocol":"http","settings":{},"sniffing":%2},
            {"tag":"api","listen":"127.0.0.1","port":10085,"protocol":"dokodemo-door",
             "settings":{"address":"127.0.0.1"}}],
        "outbounds":[
            {"tag":"proxy","protocol":"trojan",
             "settings":{"servers":[{"address":"t.example","method":"chacha20-poly1305","ota":false,"password":"pw",
                                     "port":8443,"level":8,"flow":""}]},
             "streamSettings":{"network":"tcp","security":"tls",
                               "tlsSettings":{"serverName":"","fingerprint":"randomized"}},
             "mux":{"enabled":false,"concurrency":8}},
            {"tag":"direct","protocol":"freedom","streamSettings":{"sockopt":{"domainStrategy":"UseIP"}}},
            {"tag":"blackhole","protocol":"blackhole"}],
        "dns":{"servers":%1},
        "routing":{"domainStrategy":"UseIp","rules":[{"type":"field","inboundTag":["api"],"outboundTag":"api"}]},
        "stats":{},
        "api":{"tag":"api","services":["StatsService"]},
        "policy":{"system":{"statsOutboundUplink":true,"statsOutboundDownlink":true}}})")
                                 .arg(servers, sniffingObject);
    // The result is compared without being parsed first, so _prepare must return exactly the text
    // that json::dump gives, not merely equivalent JSON.
    QCOMPARE(DesktopEngine::_prepare(base), canonical(expected));
}

void TestCoreDocument::conversionErrorsPassThrough_data()
{
    QTest::addColumn<QString>("link");
    // Picks which of two exception types the row expects: true for std::invalid_argument with a
    // fixed message, false for std::runtime_error with some message of its own.
    QTest::addColumn<bool>("invalidUrl");

    QTest::newRow("scheme in capitals") << "VLESS://id@h:1" << true;
    QTest::newRow("not a link") << "hello" << true;
    // 70000 is above 65535, the largest port number, so the link counts as an invalid URL even
    // though its shape is right.
    QTest::newRow("port out of range") << "trojan://p@h:70000" << true;
    // The payload is valid Base64 and valid JSON, but "net" is the number 1 and not a string. The
    // link itself is readable, so the failure comes from its contents and is a runtime_error.
    QTest::newRow("vmess network not text")
        << QStringLiteral("vmess://") + QString::fromLatin1(QByteArray(R"({"add":"h","ps":"x","net":1})").toBase64())
        << false;
    // The Base64 part decodes to "user", which has no colon to divide a name from a password.
    QTest::newRow("socks credentials without colon")
        << QStringLiteral("socks://%1@h:1").arg(QString::fromLatin1(QByteArray("user").toBase64())) << false;
}

void TestCoreDocument::conversionErrorsPassThrough()
{
    QFETCH(QString, link);
    QFETCH(bool, invalidUrl);
    try {
        // The returned text is ignored, since each row must throw. If nothing is thrown, the next
        // line fails the row.
        CoreDocument::base(entry(link), VpnSettings{});
        QFAIL("the link converted");
    } catch (const std::invalid_argument &e) {
        QVERIFY(invalidUrl);
        // The wording is compared exactly, so changing this message in the converter breaks the
        // test. For the other exception type it is enough that the message is not empty.
        QCOMPARE(QByteArray(e.what()), QByteArray("url is invalid"));
    } catch (const std::runtime_error &e) {
        QVERIFY(!invalidUrl);
        QVERIFY(!QByteArray(e.what()).isEmpty());
    }
}

// Feeds _prepare directly with documents that base would not write. In the first row "inbounds" is
// a text, so there is no sniffing to copy and the new inbounds have no such key; the log loses
// "access" and its "debug" level. In the second row 1 and "yes" are passed over until an inbound
// with a real object is found, while "rules":"none" becomes a list with just the api rule and
// "policy":5 becomes an object.
void TestCoreDocument::prepareKeepsWhatItDoesNotOwn_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Existing keys keep their place; other rules follow the api rule; other policy keys stay.
    QTest::newRow("foreign keys and rules")
        << R"({"log":{"loglevel":"debug","access":"a.log"},"inbounds":"none","outbounds":[1],
              "routing":{"rules":[{"type":"field","outboundTag":"block"}],"domainStrategy":"AsIs"},
              "policy":{"levels":{"0":{"handshake":4}},"system":{"statsInboundUplink":true}},"extra":true})"
        << R"({"log":{"loglevel":"warning"},
              "inbounds":[
                {"tag":"socks","listen":"127.0.0.1","port":10808,"protocol":"socks","settings":{"auth":"noauth","udp":true}},
                {"tag":"http","listen":"127.0.0.1","port":10809,"protocol":"http","settings":{}},
                {"tag":"api","listen":"127.0.0.1","port":10085,"protocol":"dokodemo-door","settings":{"address":"127.0.0.1"}}],
              "outbounds":[1],
              "routing":{"rules":[{"type":"field","inboundTag":["api"],"outboundTag":"api"},
                                  {"type":"field","outboundTag":"block"}],"domainStrategy":"AsIs"},
              "policy":{"levels":{"0":{"handshake":4}},
                        "system":{"statsInboundUplink":true,"statsOutboundUplink":true,"statsOutboundDownlink":true}},
              "extra":true,
              "stats":{},
              "api":{"tag":"api","services":["StatsService"]}})";

    // The first inbound that has a sniffing object gives it; parts of the wrong type start afresh.
    QTest::newRow("sniffing from a later inbound, parts of the wrong type")
        << R"({"inbounds":[1,{"sniffing":"yes"},{"tag":"x","sniffing":{"enabled":true,"x":[]}},{"sniffing":{}}],
              "routing":{"rules":"none"},"policy":5})"
        << R"({"inbounds":[
                {"tag":"socks","listen":"127.0.0.1","port":10808,"protocol":"socks","settings":{"auth":"noauth","udp":true},
                 "sniffing":{"enabled":true,"x":[]}},
                {"tag":"http","listen":"127.0.0.1","port":10809,"protocol":"http","settings":{},
                 "sniffing":{"enabled":true,"x":[]}},
                {"tag":"api","listen":"127.0.0.1","port":10085,"protocol":"dokodemo-door","settings":{"address":"127.0.0.1"}}],
              "routing":{"rules":[{"type":"field","inboundTag":["api"],"outboundTag":"api"}]},
              "policy":{"system":{"statsOutboundUplink":true,"statsOutboundDownlink":true}},
              "stats":{},
              "api":{"tag":"api","services":["StatsService"]},
              "log":{"loglevel":"warning"}})";
}

void TestCoreDocument::prepareKeepsWhatItDoesNotOwn()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(DesktopEngine::_prepare(input), canonical(expected));
}

// The list, the text and null are valid JSON, so a successful parse is not enough: the top level
// must be an object. The text row is a JSON string whose content merely looks like one.
void TestCoreDocument::prepareRefusesNonDocuments_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("not JSON") << "log: warning";
    QTest::newRow("cut short") << R"({"log":{})";
    QTest::newRow("a list") << "[]";
    QTest::newRow("a text") << R"("{}")";
    QTest::newRow("null") << "null";
    // The brackets balance, so nesting depth is the sole ground for refusal. A parser that
    // recursed without a limit could exhaust the stack and crash the run instead of throwing.
    QTest::newRow("absurdly deep") << QStringLiteral("{\"a\":") + QString(100000, u'[') + QString(100000, u']') + u'}';
}

void TestCoreDocument::prepareRefusesNonDocuments()
{
    QFETCH(QString, text);
    // Accepts std::runtime_error and types derived from it. A std::invalid_argument, as base
    // throws for bad links, would fail here.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, DesktopEngine::_prepare(text));
}

// Creates a QCoreApplication without a GUI, so the test runs on machines that have no display.
QTEST_GUILESS_MAIN(TestCoreDocument)
#include "tst_core_document.moc"
