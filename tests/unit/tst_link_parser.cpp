#include "core/base64_util.h"
#include "intake/link_parser.h"

#include "sample_links.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using OptText = std::optional<QString>;

namespace {

const QString vlessA = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@1.2.3.4:443?type=ws&path=%2F#A");
const QString trojanB = QStringLiteral("trojan://secret@host.example:8443?security=tls#B");

QString repeated(const QString &piece, qsizetype bytes)
{
    QString text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes)
        text += piece;
    return text;
}

} // namespace

class TestLinkParser : public QObject
{
    Q_OBJECT

private slots:
    void tryDecode_data();
    void tryDecode();
    void tryDecodeRoundTripsEveryLength();
    void tryDecodeRejectsForeignCharacters();
    void tryDecodeStrict_data();
    void tryDecodeStrict();

    void extractLinks_data();
    void extractLinks();

    void parseAll_data();
    void parseAll();
    void parseAllStopsAtLimit();
    void parseAllTakesEverySampleLink();
    void refusalReason_data();
    void refusalReason();

    void protocolLabel_data();
    void protocolLabel();
    void isSubscriptionUrl_data();
    void isSubscriptionUrl();

    void hostileInput_data();
    void hostileInput();
};

void TestLinkParser::tryDecode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptText>("expected");

    QTest::newRow("standard with padding") << "aGVsbG8/Pz4+" << OptText("hello?\?>>");
    QTest::newRow("url-safe without padding") << "aGVsbG8_Pz4-" << OptText("hello?\?>>");
    QTest::newRow("two chars short") << "YQ" << OptText("a");
    QTest::newRow("one char short") << "YWI" << OptText("ab");
    QTest::newRow("white space anywhere") << "  aGVs\r\nbG8\t=\n" << OptText("hello");
    QTest::newRow("length leaves 1") << "YWJjZ" << OptText();
    QTest::newRow("empty") << "" << OptText();
    QTest::newRow("only white space") << " \n\t " << OptText();
    QTest::newRow("padding in the middle") << "YQ==YQ==" << OptText();
    QTest::newRow("too much padding") << "Y===" << OptText();
    QTest::newRow("not the alphabet") << "ab*d" << OptText();
    QTest::newRow("invalid utf-8 becomes U+FFFD") << "/y1h" << OptText(QStringLiteral("\uFFFD-a"));
    QTest::newRow("decodes to no text at all") << "====" << OptText();
}

void TestLinkParser::tryDecode()
{
    QFETCH(QString, text);
    QFETCH(OptText, expected);
    QCOMPARE(Base64Util::tryDecode(text), expected);
}

void TestLinkParser::tryDecodeRoundTripsEveryLength()
{
    // Valid UTF-8 of every length, in both alphabets, with and without padding and with line breaks.
    QRandomGenerator rng(7);
    for (int length = 1; length <= 70; ++length) {
        QString original;
        while (original.toUtf8().size() < length)
            original += QChar(char16_t(rng.bounded(0x20, 0x2FF)));
        const QByteArray bytes = original.toUtf8();
        const QString standard = QString::fromLatin1(bytes.toBase64());
        const QString urlSafe =
            QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        QString wrapped = standard;
        for (qsizetype at = wrapped.size() - 4; at > 0; at -= 5)
            wrapped.insert(at, QLatin1Char('\n'));
        for (const QString &encoded : {standard, urlSafe, wrapped})
            QVERIFY2(Base64Util::tryDecode(encoded) == original, qPrintable(encoded));
    }
}

void TestLinkParser::tryDecodeRejectsForeignCharacters()
{
    // Whatever the length, text with a character outside both alphabets is not base64.
    QRandomGenerator rng(11);
    const QString foreign = QStringLiteral("!*.,:;\"'<>?\\{}[]()é€\u0000\uFFFD");
    for (int length = 1; length <= 64; ++length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(char16_t(rng.bounded(0x30, 0x7A)));
        text[rng.bounded(length)] = foreign[rng.bounded(foreign.size())];
        QVERIFY2(!Base64Util::tryDecode(text), qPrintable(text));
    }
}

void TestLinkParser::tryDecodeStrict_data()
{
    // Values inside a link: the same alphabets and padding, but no white space, and the bytes must
    // be UTF-8.
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptText>("expected");
    QTest::newRow("standard with padding") << "aGVsbG8/Pz4+" << OptText("hello?\?>>");
    QTest::newRow("url-safe without padding") << "aGVsbG8_Pz4-" << OptText("hello?\?>>");
    QTest::newRow("padding completed") << "YWI=" << OptText("ab");
    QTest::newRow("short padding completed") << "YQ=" << OptText("a");
    QTest::newRow("length leaves 1") << "YWJjZ" << OptText();
    QTest::newRow("white space") << "aGVs bG8=" << OptText();
    QTest::newRow("line break") << "aGVs\nbG8=" << OptText();
    QTest::newRow("invalid utf-8") << "/y1h" << OptText();
    QTest::newRow("non-ascii") << "\u00e9GVsbG8" << OptText();
    QTest::newRow("empty") << "" << OptText();
}

void TestLinkParser::tryDecodeStrict()
{
    QFETCH(QString, text);
    QFETCH(OptText, expected);
    QCOMPARE(Base64Util::tryDecodeStrict(text), expected);
}

void TestLinkParser::extractLinks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const QString base64Body = sample::b64((vlessA + "\r\n" + trojanB + "\n").toUtf8());
    const QString urlSafeBody = QString::fromLatin1(
        (vlessA + "\n" + trojanB).toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));

    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("blank lines") << "\n \r\n\t" << QStringList();
    QTest::newRow("same link twice") << vlessA + "\n" + vlessA << QStringList{vlessA};
    QTest::newRow("chat line with two links")
        << "try " + vlessA + " or trojan " + trojanB + " thanks" << QStringList{vlessA, trojanB};
    QTest::newRow("ends before a double quote") << "<a href=\"" + vlessA + "\">x</a>" << QStringList{vlessA};
    QTest::newRow("ends before >") << vlessA + ">" << QStringList{vlessA};
    QTest::newRow("keeps a comma") << vlessA + ", next" << QStringList{vlessA + ","};
    QTest::newRow("after a letter") << "abc" + trojanB << QStringList{trojanB};
    QTest::newRow("scheme in capitals is found") << "VLESS://u@h:1" << QStringList{"VLESS://u@h:1"};
    QTest::newRow("unknown scheme") << "http://example.com vlessx://a" << QStringList();
    QTest::newRow("order of first appearance")
        << trojanB + "\r\n\r\n" + vlessA + "\n" + trojanB << QStringList{trojanB, vlessA};
    QTest::newRow("base64 body") << base64Body << QStringList{vlessA, trojanB};
    QTest::newRow("url-safe base64 without padding") << urlSafeBody << QStringList{vlessA, trojanB};
    QTest::newRow("base64 body without links") << sample::b64("just some words\nand more") << QStringList();
    QTest::newRow("plain links win over decoding") << vlessA + " " + base64Body << QStringList{vlessA};
    QTest::newRow("unicode space ends a link") << vlessA + QChar(0x3000) + trojanB << QStringList{vlessA, trojanB};
    // Some providers separate the links of a body by NUL: each is a link of its own.
    QTest::newRow("NUL between links") << vlessA + QChar(0) + trojanB + QChar(0) + QChar(0) + vlessA + QChar(0)
                                       << QStringList{vlessA, trojanB};
    QTest::newRow("other control characters end a link")
        << vlessA + QChar(0x01) + trojanB + QChar(0x1f) + "x" + QChar(0x7f) << QStringList{vlessA, trojanB};
    QTest::newRow("NUL-separated body in base64")
        << sample::b64((vlessA + QChar(0) + trojanB).toUtf8()) << QStringList{vlessA, trojanB};
}

void TestLinkParser::extractLinks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(LinkParser::extractLinks(text), expected);
}

// name, protocol, address, port of each entry
using Summary = QList<QStringList>;

void TestLinkParser::parseAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Summary>("expected");

    const QString noPs = sample::vmess(R"({"add":"1.2.3.4","port":"443","id":"x","net":"tcp"})");
    const QString noAddress = sample::vmess(R"({"ps":"  ","id":"x","net":"tcp"})");

    QTest::newRow("remark names the entry")
        << vlessA + "\n" + trojanB
        << Summary{{"A", "VLESS", "1.2.3.4", "443"}, {"B", "TROJAN", "host.example", "8443"}};
    QTest::newRow("empty remark falls back to address:port")
        << "trojan://pw@1.2.3.4:443#  " << Summary{{"1.2.3.4:443", "TROJAN", "1.2.3.4", "443"}};
    QTest::newRow("no address falls back to Server") << noAddress << Summary{{"Server", "VMESS", "", "443"}};
    QTest::newRow("empty host falls back to Server")
        << "ss://@:\nsocks://:\nhy2://@"
        << Summary{{"Server", "SS", "", "443"}, {"Server", "SOCKS", "", "443"}, {"Server", "HY2", "", "443"}};
    QTest::newRow("vless in capitals is dropped") << "VLESS://u@1.2.3.4:443#x" << Summary();
    QTest::newRow("hy2 in capitals converts")
        << "HY2://auth@5.6.7.8:8443#H" << Summary{{"H", "HY2", "5.6.7.8", "8443"}};
    QTest::newRow("vmess without ps is dropped") << noPs << Summary();
    QTest::newRow("vmess without ps takes the name after the body")
        << noPs + "#Named" << Summary{{"Named", "VMESS", "1.2.3.4", "443"}};
    QTest::newRow("plain-form ss imports") << "ss://2022-blake3-aes-128-gcm:MTIzNDU2Nzg5MDEyMzQ1Ng%3D%3D@5.6.7.8:8388#P"
                                           << Summary{{"P", "SS", "5.6.7.8", "8388"}};
    QTest::newRow("hy2 port list imports with its first port")
        << "hy2://a@5.6.7.8:443,7000-8000#" << Summary{{"5.6.7.8:443", "HY2", "5.6.7.8", "443"}};
    QTest::newRow("hysteria v1 is dropped") << "hysteria://5.6.7.8:443?auth=x#V1\nhy://a@5.6.7.8:1" << Summary();
    QTest::newRow("broken link between good ones")
        << vlessA + "\nvless://%%%@[bad\n" + trojanB
        << Summary{{"A", "VLESS", "1.2.3.4", "443"}, {"B", "TROJAN", "host.example", "8443"}};
}

void TestLinkParser::parseAll()
{
    QFETCH(QString, text);
    QFETCH(Summary, expected);

    const QList<VpnConfig> withoutSubscription = LinkParser::parseAll(text);
    const QList<VpnConfig> configs = LinkParser::parseAll(text, QStringLiteral("sub-1"));
    QCOMPARE(withoutSubscription.size(), expected.size());
    QCOMPARE(configs.size(), expected.size());
    QSet<QString> ids;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (qsizetype i = 0; i < configs.size(); ++i) {
        const VpnConfig &c = configs[i];
        QCOMPARE((QStringList{c.name, c.protocol, c.address, QString::number(c.port)}), expected[i]);
        QCOMPARE(c.subscriptionId, OptText("sub-1"));
        QCOMPARE(withoutSubscription[i].subscriptionId, OptText());
        QVERIFY(!c.ping);
        QVERIFY(text.contains(c.link));
        QCOMPARE(c.link, c.link.trimmed());
        QVERIFY(qAbs(c.addedAt - now) < 60'000);
        ids.insert(c.id);
        ids.insert(withoutSubscription[i].id);
    }
    QCOMPARE(ids.size(), 2 * configs.size());
}

void TestLinkParser::parseAllStopsAtLimit()
{
    // Unconvertible links before the limit do not count toward it.
    const QString text = "vless://u@[bad\n" + sample::body(10);
    const QList<VpnConfig> configs = LinkParser::parseAll(text, std::nullopt, 4);
    QCOMPARE(configs.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(configs[i].link, sample::link(i));
    QVERIFY(LinkParser::parseAll(text, std::nullopt, 0).isEmpty());
}

void TestLinkParser::parseAllTakesEverySampleLink()
{
    // Every scheme and transport of the samples converts; a regression in any of them shows here.
    const int count = 7 * 11 * 2;
    const QList<VpnConfig> configs = LinkParser::parseAll(sample::body(count));
    QStringList missing;
    for (int i = 0, j = 0; i < count; ++i) {
        if (j < configs.size() && configs[j].link == sample::link(i))
            ++j;
        else
            missing.append(sample::link(i));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    QCOMPARE(configs[5].name, QStringLiteral("Node 5"));
}

void TestLinkParser::refusalReason_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<OptText>("reason");
    QTest::newRow("converts") << vlessA << OptText();
    QTest::newRow("converts with white space around") << "  " + trojanB + "\n" << OptText();
    QTest::newRow("not a link") << "vless://u@[bad" << OptText("url is invalid");
    QTest::newRow("option the core lacks")
        << "ss://YWVzLTEyOC1nY206cHc@h:1/?plugin=v2ray-plugin%3Bmode%3Dwebsocket"
        << OptText("The Shadowsocks plugin \"v2ray-plugin\" (plugin) is not supported by the core");
    QTest::newRow("hysteria v1")
        << "hy://a@h:1"
        << OptText("Hysteria 1 links (hysteria://, hy://) are not supported: the core connects only to Hysteria 2 "
                   "servers");
    QTest::newRow("no user id") << "vless://@h:1?security=tls#N"
                                << OptText("This link gives no user id (id), which the core needs to connect");
    QTest::newRow("legacy vmess form it cannot map")
        << "vmess://" + sample::b64("auto:b831381d-6324-4d53-ad4f-8cda48b30811@h:1") + "?remarks=R&obfs=grpc"
        << OptText("This link in the base64 vmess://BASE64(cipher:uuid@host:port) form asks for obfs \"grpc\", "
                   "which the client cannot pass on to the core");
    QTest::newRow("vmess without a name")
        << sample::vmess(R"({"add":"h","id":"u","net":"tcp"})") << OptText("The vmess link has no name (\"ps\")");
}

void TestLinkParser::refusalReason()
{
    QFETCH(QString, link);
    QFETCH(OptText, reason);
    QCOMPARE(LinkParser::refusalReason(link), reason);
    QCOMPARE(LinkParser::parse(link, std::nullopt).has_value(), !reason.has_value());
}

void TestLinkParser::protocolLabel_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("label");
    QTest::newRow("vless") << "vless://x"
                           << "VLESS";
    QTest::newRow("vmess") << "vmess://x"
                           << "VMESS";
    QTest::newRow("trojan") << "Trojan://x"
                            << "TROJAN";
    QTest::newRow("ss") << "ss://x"
                        << "SS";
    QTest::newRow("socks") << "socks://x"
                           << "SOCKS";
    QTest::newRow("hysteria2") << "hysteria2://x"
                               << "HY2";
    QTest::newRow("hy2 capitals") << "HY2://x"
                                  << "HY2";
    QTest::newRow("hysteria") << "hysteria://x"
                              << "HYSTERIA";
    QTest::newRow("hy") << "hy://x"
                        << "HYSTERIA";
    QTest::newRow("first separator counts") << "ss://vless://x"
                                            << "SS";
    QTest::newRow("no separator") << "vless"
                                  << "VLESS";
    QTest::newRow("unknown") << "http://x"
                             << "UNKNOWN";
    QTest::newRow("empty") << ""
                           << "UNKNOWN";
}

void TestLinkParser::protocolLabel()
{
    QFETCH(QString, link);
    QFETCH(QString, label);
    QCOMPARE(LinkParser::protocolLabel(link), label);
}

void TestLinkParser::isSubscriptionUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("https") << "https://sub.example/x?token=1" << true;
    QTest::newRow("http with spaces around") << "  http://sub.example/x \n" << true;
    QTest::newRow("capitals") << "HTTPS://SUB.EXAMPLE/X" << true;
    QTest::newRow("second line") << "https://sub.example/x\nhttps://other.example" << false;
    QTest::newRow("carriage return only") << "https://sub.example/x\rmore" << true;
    QTest::newRow("share link") << "vless://u@h:1" << false;
    QTest::newRow("scheme without slashes") << "https:sub.example" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLinkParser::isSubscriptionUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(LinkParser::isSubscriptionUrl(text), expected);
}

void TestLinkParser::hostileInput_data()
{
    // Text strangers write. Nothing may crash, hang or keep more than the input holds; the
    // number of entries that convert is given where it is certain.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -1: any number up to the links found

    const QString invalidUtf8 = QString::fromUtf8("vless://u\xff\xfe@1.2.3.4:443#\xc3\x28\xed\xa0\x80");
    const QString hugeVmessPort = sample::vmess(R"({"ps":"p","add":"h","port":"99999999999999999999","net":"tcp"})");

    QTest::newRow("scheme only") << "vless:// trojan:// ss:// socks:// hy2:// vmess://" << 0;
    QTest::newRow("unparseable hosts") << "vless://u@[::1\ntrojan://p@[zz]:1\nhy2://a@b@[" << 0;
    QTest::newRow("huge port") << "vless://u@1.2.3.4:99999999999999999999#x\ntrojan://p@h:65536" << 0;
    QTest::newRow("port not a number") << "vless://u@h:port#x" << 0;
    QTest::newRow("bad percent escapes") << "vless://u@h:1?type=ws&path=%zz%&host=%E0%A4#%E0%A4%A%" << -1;
    QTest::newRow("invalid utf-8") << invalidUtf8 << -1;
    QTest::newRow("control characters") << QStringLiteral("trojan://p\u0000w@h:1?a=\u0001#\u007f") << -1;
    QTest::newRow("vmess not base64") << "vmess://!!!!\nvmess://YQ" << 0;
    QTest::newRow("vmess not an object") << sample::vmess("[1,2]") + "\n" + sample::vmess("\"text\"") << 0;
    QTest::newRow("vmess wrong types") << sample::vmess(R"({"ps":"p","net":5})") + "\n" +
                                              sample::vmess(R"({"ps":"p","net":"tcp","host":[]})") + "\n" +
                                              sample::vmess(R"({"ps":{},"net":"tcp"})")
                                       << 0;
    QTest::newRow("vmess absurd port") << hugeVmessPort << -1;
    QTest::newRow("vmess deeply nested") << sample::vmess(QByteArray(100000, '[') + QByteArray(100000, ']')) + "\n" +
                                                sample::vmess(R"({"ps":"p","net":"xhttp","path":")" +
                                                              QByteArray(50000, '{') + "\"}")
                                         << -1;
    QTest::newRow("xhttp extra deeply nested")
        << "vless://u@h:1?type=xhttp&extra=" + repeated(QStringLiteral("%5B"), 300000) << -1;
    QTest::newRow("socks user-info not base64") << "socks://%%%@h:1\nsocks://bm9jb2xvbg@h:1" << 0;
    QTest::newRow("base64 that decodes to junk") << sample::b64(QByteArray(3000, '\xff')) << 0;
    QTest::newRow("100 000 copies of one link") << repeated(vlessA + "\n", 100'000 * (vlessA.size() + 1)) << 1;
    QTest::newRow("10 MB of base64 alphabet") << QString(10'000'000, QLatin1Char('A')) << 0;
    QTest::newRow("10 MB of separators") << repeated(QStringLiteral("\r\n \"<>"), 10'000'000) << 0;
    QTest::newRow("10 MB of almost-schemes") << repeated(QStringLiteral("vless:/hy2:/ss"), 10'000'000) << 0;
    QTest::newRow("10 MB single link") << "vless://u@h:1#" + QString(10'000'000, QLatin1Char('x')) << 1;
    QTest::newRow("10 MB of one short link") << repeated(QStringLiteral("ss://a "), 10'000'000) << 1;
}

void TestLinkParser::hostileInput()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    const QStringList links = LinkParser::extractLinks(text);
    const QList<VpnConfig> configs = LinkParser::parseAll(text, QStringLiteral("s"));
    if (expected >= 0)
        QCOMPARE(configs.size(), expected);
    QVERIFY(configs.size() <= links.size());
    for (const VpnConfig &c : configs) {
        QVERIFY(links.contains(c.link));
        QVERIFY(!c.name.isEmpty());
        QVERIFY(c.protocol != QLatin1String("UNKNOWN"));
    }
}

QTEST_GUILESS_MAIN(TestLinkParser)
#include "tst_link_parser.moc"
