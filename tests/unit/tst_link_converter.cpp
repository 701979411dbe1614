// Share links to the core's outbound objects and the base document: exact objects, key order,
// defaults, and what hostile links do.

#include "intake/link_converter.h"

#include <QTest>
#include <QUrl>

#include <stdexcept>

namespace {

// Expected JSON written readably; parsing keeps the key order, so comparing the compact texts
// compares order as well as content.
QString canonical(const char *text)
{
    const std::optional<Json> value = json::parse(QByteArray(text));
    if (!value)
        qFatal("bad expected JSON in test: %s", text);
    return json::dump(*value);
}

QString vmessLink(const QByteArray &objectText, bool padded = true)
{
    QByteArray body = objectText.toBase64();
    if (!padded)
        while (body.endsWith('='))
            body.chop(1);
    return QStringLiteral("vmess://") + QString::fromLatin1(body);
}

QString b64(const QByteArray &text)
{
    return QString::fromLatin1(text.toBase64());
}

QString prunedOutbound(LinkConverter &converter)
{
    return json::dump(LinkConverter::pruneEmpty(converter.outbound()));
}

// Outcome of a conversion as one comparable text: "ok", "invalid" or "error".
QString outcome(const QString &link)
{
    try {
        auto converter = LinkConverter::fromLink(link);
        // Everything a caller does with a converted link must work too.
        converter->documentJson();
        converter->address();
        converter->port();
        return QStringLiteral("ok");
    } catch (const std::invalid_argument &e) {
        if (QByteArray(e.what()) != "url is invalid")
            return QStringLiteral("invalid with text ") + QString::fromUtf8(e.what());
        return QStringLiteral("invalid");
    } catch (const std::runtime_error &e) {
        if (QByteArray(e.what()).isEmpty())
            return QStringLiteral("error without text");
        return QStringLiteral("error");
    }
}

} // namespace

class TestLinkConverter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outbound_data();
    void outbound();
    void addressPortRemark_data();
    void addressPortRemark();
    void failures_data();
    void failures();
    void linkForms_data();
    void linkForms();
    void vmessBodiesOfEveryLength();
    void credentialsOfEveryLength();
    void vmessWithoutNameConvertsButHasNoRemark();
    void documentText();
    void documentDiffersOnlyInProxyOutbound();
    void securityReplacesTheOtherSettings();
    void outboundIsFreshEachCall();
    void pruneEmpty_data();
    void pruneEmpty();
};

void TestLinkConverter::outbound_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QString &link, const char *expected) {
        QTest::newRow(name) << link << canonical(expected);
    };

    row("vless without query", QStringLiteral("vless://id-1@example.com:443"), R"({
        "tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"example.com","port":443,"users":[
            {"id":"id-1","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"","tcpSettings":{"header":{"type":"none"}}},
        "mux":{"enabled":false,"concurrency":8}})");

    // The transport comes before TLS in the document although TLS is filled in last; the server
    // name defaults to the transport host.
    row("vless ws tls",
        QStringLiteral("vless://id@h.example:8443?type=ws&security=tls&host=cdn.example&path=%2Fws%3Fed%3D2048"
                       "&alpn=h2,http%2F1.1&fp=chrome&flow=xtls-rprx-vision&encryption=none"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h.example","port":8443,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":"xtls-rprx-vision"}]}]},
        "streamSettings":{"network":"ws","security":"tls",
            "wsSettings":{"path":"/ws?ed=2048","headers":{"Host":"cdn.example"}},
            "tlsSettings":{"serverName":"cdn.example","alpn":["h2","http/1.1"],"fingerprint":"chrome"}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless reality grpc without pbk sid spx",
        QStringLiteral(
            "vless://id@h:1?type=grpc&security=reality&serviceName=svc&mode=multi&sni=sni.example&fp=firefox"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"grpc","security":"reality",
            "realitySettings":{"serverName":"sni.example","fingerprint":"firefox","show":false,
                               "publicKey":"","shortId":"","spiderX":""},
            "grpcSettings":{"serviceName":"svc","multiMode":true}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless reality with keys and pins",
        QStringLiteral("vless://id@h:1?security=reality&pbk=PUB&sid=ab&spx=%2F&pcs=&pinSHA256=PIN&vcn=name.example"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"reality","tcpSettings":{"header":{"type":"none"}},
            "realitySettings":{"serverName":"","show":false,"publicKey":"PUB","shortId":"ab","spiderX":"/"}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless tls pins and verify by name",
        QStringLiteral("vless://id@h:1?security=tls&sni=s.example&pcs=HASH&pinSHA256=OTHER&vcn=v.example"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"tls","tcpSettings":{"header":{"type":"none"}},
            "tlsSettings":{"serverName":"s.example","pinnedPeerCertSha256":"HASH","verifyPeerCertByName":"v.example"}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless tcp http header",
        QStringLiteral("vless://id@h:80?type=tcp&headerType=http&host=a.example,b.example&path=/x,/y"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":80,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"","tcpSettings":{"header":{"type":"http","request":{
            "path":["/x","/y"],
            "headers":{"Host":["a.example","b.example"],
                "User-Agent":["Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/53.0.2785.143 Safari/537.36",
                              "Mozilla/5.0 (iPhone; CPU iPhone OS 10_0_2 like Mac OS X) AppleWebKit/601.1 (KHTML, like Gecko) CriOS/53.0.2785.109 Mobile/14A456 Safari/601.1.46"],
                "Accept-Encoding":["gzip, deflate"],"Connection":["keep-alive"],"Pragma":"no-cache"},
            "version":"1.1","method":"GET"}}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless tcp http header, empty host and path",
        QStringLiteral("vless://id@h:80?headerType=http&host=&path=&security=tls"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":80,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"tls","tcpSettings":{"header":{"type":"http"}},
            "tlsSettings":{"serverName":""}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless tcp http header without host and path", QStringLiteral("vless://id@h:80?headerType=http"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":80,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"","tcpSettings":{"header":{"type":"http","request":{
            "path":["/"],
            "headers":{"Host":"",
                "User-Agent":["Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/53.0.2785.143 Safari/537.36",
                              "Mozilla/5.0 (iPhone; CPU iPhone OS 10_0_2 like Mac OS X) AppleWebKit/601.1 (KHTML, like Gecko) CriOS/53.0.2785.109 Mobile/14A456 Safari/601.1.46"],
                "Accept-Encoding":["gzip, deflate"],"Connection":["keep-alive"],"Pragma":"no-cache"},
            "version":"1.1","method":"GET"}}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless kcp with empty seed", QStringLiteral("vless://id@h:1?type=kcp&seed=&headerType=wechat-video"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"kcp","security":"","kcpSettings":{"mtu":1350,"tti":50,"uplinkCapacity":12,
            "downlinkCapacity":100,"congestion":false,"readBufferSize":1,"writeBufferSize":1,
            "header":{"type":"wechat-video"}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless kcp with seed, tls without server name",
        QStringLiteral("vless://id@h:1?type=kcp&seed=s33d&security=tls&host=ignored.example"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"kcp","security":"tls","kcpSettings":{"mtu":1350,"tti":50,"uplinkCapacity":12,
            "downlinkCapacity":100,"congestion":false,"readBufferSize":1,"writeBufferSize":1,
            "header":{"type":"none"},"seed":"s33d"},"tlsSettings":{"serverName":""}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless http transport is h2", QStringLiteral("vless://id@h:1?type=http&host=a.example,b.example&security=tls"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"h2","security":"tls",
            "httpSettings":{"host":["a.example","b.example"],"path":"/"},
            "tlsSettings":{"serverName":"a.example"}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless h2 without host", QStringLiteral("vless://id@h:1?type=h2&path=/p"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"h2","security":"","httpSettings":{"host":"","path":"/p"}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless quic", QStringLiteral("vless://id@h:1?type=quic&quicSecurity=aes-128-gcm&key=k&headerType=srtp"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"quic","security":"",
            "quicSettings":{"security":"aes-128-gcm","key":"k","header":{"type":"srtp"}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless xhttp with empty mode and extra",
        QStringLiteral(
            "vless://id@h:1?type=xhttp&mode=&path=&host=x.example&extra=%7B%22xmux%22%3A%7B%22a%22%3A1%7D%7D"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"xhttp","security":"",
            "xhttpSettings":{"path":"/","host":"x.example","mode":"auto","extra":{"xmux":{"a":1}}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vless splithttp with broken extra",
        QStringLiteral("vless://id@h:1?type=splithttp&mode=packet-up&extra={broken"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"xhttp","security":"",
            "xhttpSettings":{"path":"/","host":"","mode":"packet-up"}},
        "mux":{"enabled":false,"concurrency":8}})");

    // Names the core reads in any letter case, and its other name for tcp.
    row("vless raw transport and security in capitals", QStringLiteral("vless://id@h:1?type=RAW&security=None"),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"id","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"tcp","security":"none","tcpSettings":{"header":{"type":"none"}}},
        "mux":{"enabled":false,"concurrency":8}})");

    // The user id is written as it stands in the link; the query is decoded, "+" as a space.
    row("vless escapes", QStringLiteral("vless://a%41b%zz@h:1?type=ws&path=/a+b%2Bc&host=%68.example&encryption="),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"h","port":1,"users":[
            {"id":"a%41b%zz","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"ws","security":"","wsSettings":{"path":"/a b+c","headers":{"Host":"h.example"}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("trojan without query", QStringLiteral("trojan://secret@t.example:443#T"),
        R"({"tag":"proxy","protocol":"trojan",
        "settings":{"servers":[{"address":"t.example","method":"chacha20-poly1305","ota":false,"password":"secret",
            "port":443,"level":8,"flow":""}]},
        "streamSettings":{"network":"tcp","security":"tls","tlsSettings":{"serverName":"","fingerprint":"randomized"}},
        "mux":{"enabled":false,"concurrency":8}})");

    // The password is %-decoded: a "@" in it has to be written "%40".
    row("trojan ws with query defaults", QStringLiteral("trojan://p%40ss@t.example:8443?type=ws&host=w.example&flow=f"),
        R"({"tag":"proxy","protocol":"trojan",
        "settings":{"servers":[{"address":"t.example","method":"chacha20-poly1305","ota":false,"password":"p@ss",
            "port":8443,"level":8,"flow":"f"}]},
        "streamSettings":{"network":"ws","security":"tls","wsSettings":{"path":"/","headers":{"Host":"w.example"}},
            "tlsSettings":{"serverName":"w.example","fingerprint":"randomized"}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("ss without query", QStringLiteral("ss://%1@s.example:8388#S").arg(b64("aes-256-gcm:pa:ss")),
        R"({"tag":"proxy","protocol":"shadowsocks",
        "settings":{"servers":[{"address":"s.example","method":"aes-256-gcm","ota":false,"password":"pa:ss",
            "port":8388,"level":8}]},
        "streamSettings":{"network":"tcp","security":""},
        "mux":{"enabled":false,"concurrency":8}})");

    // "?>?>" encodes to "Pz4/Pg==": the URL-safe form without padding must decode the same.
    row("ss url-safe base64 without padding, with query", QStringLiteral("ss://Pz4_Pg@s.example:1?type=ws"),
        R"({"tag":"proxy","protocol":"shadowsocks",
        "settings":{"servers":[{"address":"s.example","method":"?>?>","ota":false,"password":"",
            "port":1,"level":8}]},
        "streamSettings":{"network":"ws","security":"","wsSettings":{"path":"/","headers":{"Host":""}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("ss plain credentials", QStringLiteral("ss://chacha20-ietf-poly1305:pw@s.example:1"),
        R"({"tag":"proxy","protocol":"shadowsocks",
        "settings":{"servers":[{"address":"s.example","method":"chacha20-ietf-poly1305","ota":false,"password":"pw",
            "port":1,"level":8}]},
        "streamSettings":{"network":"tcp","security":""},
        "mux":{"enabled":false,"concurrency":8}})");

    row("socks with credentials", QStringLiteral("socks://%1@10.0.0.1:1080#S").arg(b64("user:p:w")),
        R"({"protocol":"socks",
        "settings":{"servers":[{"address":"10.0.0.1","level":8,"method":"chacha20-poly1305","ota":false,"password":"",
            "port":1080,"users":[{"level":8,"user":"user","pass":"p:w"}]}]},
        "streamSettings":{"network":"tcp","security":""},
        "tag":"proxy","mux":{"concurrency":8,"enabled":false}})");

    row("socks without credentials", QStringLiteral("socks://10.0.0.1:1080"),
        R"({"protocol":"socks",
        "settings":{"servers":[{"address":"10.0.0.1","level":8,"method":"chacha20-poly1305","ota":false,"password":"",
            "port":1080,"users":[{"level":8}]}]},
        "streamSettings":{"network":"tcp","security":""},
        "tag":"proxy","mux":{"concurrency":8,"enabled":false}})");

    row("vmess ws tls",
        vmessLink(R"({"v":"2","ps":"V","add":"v.example","port":"8443","id":"uuid","aid":"64","scy":"aes-128-gcm",
                      "net":"ws","type":"none","host":"cdn.example","path":"/ray","tls":"tls","sni":"",
                      "alpn":"h2","fp":"chrome","pinSHA256":"PIN","verifyPeerCertByName":"n.example"})"),
        R"({"tag":"proxy","protocol":"vmess",
        "settings":{"vnext":[{"address":"v.example","port":8443,"users":[
            {"id":"uuid","alterId":64,"security":"aes-128-gcm","level":8,"encryption":"","flow":""}]}]},
        "streamSettings":{"network":"ws","security":"tls","wsSettings":{"path":"/ray","headers":{"Host":"cdn.example"}},
            "tlsSettings":{"serverName":"cdn.example","alpn":["h2"],"fingerprint":"chrome",
                "pinnedPeerCertSha256":"PIN","verifyPeerCertByName":"n.example"}},
        "mux":{"enabled":false,"concurrency":8}})");

    // Without `tls` there is no security key at all; missing aid, empty scy and missing port take
    // their defaults; numbers are read through their text.
    row("vmess defaults", vmessLink(R"({"ps":"V","add":"v.example","id":12,"scy":"","net":"tcp"})", false),
        R"({"tag":"proxy","protocol":"vmess",
        "settings":{"vnext":[{"address":"v.example","port":443,"users":[
            {"id":"12","alterId":0,"security":"auto","level":8,"encryption":"","flow":""}]}]},
        "streamSettings":{"network":"tcp","tcpSettings":{"header":{"type":"none"}}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("vmess grpc reality keeps sni, number port",
        vmessLink(R"({"ps":"V","add":"v.example","port":2053,"id":"u","aid":"x","net":"grpc","type":"multi",
                      "path":"svc","host":"h.example","tls":"reality","sni":"s.example"})"),
        R"({"tag":"proxy","protocol":"vmess",
        "settings":{"vnext":[{"address":"v.example","port":2053,"users":[
            {"id":"u","alterId":0,"security":"auto","level":8,"encryption":"","flow":""}]}]},
        "streamSettings":{"network":"grpc","security":"reality",
            "realitySettings":{"serverName":"s.example","show":false},
            "grpcSettings":{"serviceName":"svc","multiMode":true}},
        "mux":{"enabled":false,"concurrency":8}})");

    row("hysteria2 with everything",
        QStringLiteral("hysteria2://auth%21@HY.example:8443?sni=s.example&fp=chrome&pinSHA256=P&vcn=v&security=tls"
                       "&udpIdleTimeout=60&masquerade=%7B%22type%22%3A%22proxy%22%7D&fm=%7B%22udp%22%3A%5B1%5D%7D#H"),
        R"({"tag":"proxy","protocol":"hysteria","settings":{"address":"hy.example","port":8443,"version":2},
        "streamSettings":{"network":"hysteria","security":"tls",
            "tlsSettings":{"serverName":"s.example","fingerprint":"chrome","pinnedPeerCertSha256":"P","verifyPeerCertByName":"v"},
            "hysteriaSettings":{"version":2,"auth":"auth!","udpIdleTimeout":60,"masquerade":{"type":"proxy"}},
            "finalmask":{"udp":[1]}},
        "mux":{"enabled":false}})");

    // Scheme in capitals is fine for hysteria; insecure=1 never turns verification off.
    row("HY2 in capitals, minimal", QStringLiteral("HY2://pw@h.example?sni=&insecure=1&masquerade=%5B1%5D&fm=nope"),
        R"({"tag":"proxy","protocol":"hysteria","settings":{"address":"h.example","port":443,"version":2},
        "streamSettings":{"network":"hysteria","security":"tls",
            "hysteriaSettings":{"version":2,"auth":"pw"}},
        "mux":{"enabled":false}})");

    // Version 1 links are refused (see linkForms); the fallback key is read for version 2.
    row("hysteria2 with fallback timeout key", QStringLiteral("hy2://@h.example:1?udp_idle_timeout=30"),
        R"({"tag":"proxy","protocol":"hysteria","settings":{"address":"h.example","port":1,"version":2},
        "streamSettings":{"network":"hysteria","security":"tls",
            "hysteriaSettings":{"version":2,"auth":"","udpIdleTimeout":30}},
        "mux":{"enabled":false}})");

    // The older base64 forms read as the standard links that say the same.
    row("vmess legacy form, websocket and tls",
        QStringLiteral("vmess://%1?remarks=My%20VM&obfsParam=cdn.example&path=/ws&obfs=websocket&tls=1&peer=s.example"
                       "&alterId=2&allowInsecure=1")
            .arg(b64("aes-128-gcm:b831381d-6324-4d53-ad4f-8cda48b30811@v.example:8443")),
        R"({"tag":"proxy","protocol":"vmess",
        "settings":{"vnext":[{"address":"v.example","port":8443,"users":[
            {"id":"b831381d-6324-4d53-ad4f-8cda48b30811","alterId":2,"security":"aes-128-gcm","level":8,
             "encryption":"","flow":""}]}]},
        "streamSettings":{"network":"ws","security":"tls","wsSettings":{"path":"/ws","headers":{"Host":"cdn.example"}},
            "tlsSettings":{"serverName":"s.example"}},
        "mux":{"enabled":false,"concurrency":8}})");
    row("vmess legacy form, plain tcp, url-safe without padding",
        QStringLiteral("vmess://%1?remarks=T")
            .arg(QString::fromLatin1(QByteArray("auto:b831381d-6324-4d53-ad4f-8cda48b30811@[2001:db8::1]:443")
                                         .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))),
        R"({"tag":"proxy","protocol":"vmess",
        "settings":{"vnext":[{"address":"2001:db8::1","port":443,"users":[
            {"id":"b831381d-6324-4d53-ad4f-8cda48b30811","alterId":0,"security":"auto","level":8,
             "encryption":"","flow":""}]}]},
        "streamSettings":{"network":"tcp","tcpSettings":{"header":{"type":"none"}}},
        "mux":{"enabled":false,"concurrency":8}})");
    row("vless legacy form, websocket host as JSON",
        QStringLiteral(
            "vless://%1?remarks=L&obfs=websocket&path=%2Fv&obfsParam=%7B%22Host%22%3A%22w.example%22%7D&tls=1")
            .arg(b64("auto:b831381d-6324-4d53-ad4f-8cda48b30811@l.example:443")),
        R"({"tag":"proxy","protocol":"vless",
        "settings":{"vnext":[{"address":"l.example","port":443,"users":[
            {"id":"b831381d-6324-4d53-ad4f-8cda48b30811","security":"auto","level":8,"encryption":"none","flow":""}]}]},
        "streamSettings":{"network":"ws","security":"tls","wsSettings":{"path":"/v","headers":{"Host":"w.example"}},
            "tlsSettings":{"serverName":"w.example"}},
        "mux":{"enabled":false,"concurrency":8}})");
    row("ss legacy form, password with @ and :",
        QStringLiteral("ss://%1#Old").arg(b64("chacha20-ietf-poly1305:p@ss:w@1.2.3.4:8388")),
        R"({"tag":"proxy","protocol":"shadowsocks",
        "settings":{"servers":[{"address":"1.2.3.4","method":"chacha20-ietf-poly1305","ota":false,"password":"p@ss:w",
            "port":8388,"level":8}]},
        "streamSettings":{"network":"tcp","security":""},
        "mux":{"enabled":false,"concurrency":8}})");
}

void TestLinkConverter::outbound()
{
    QFETCH(QString, link);
    QFETCH(QString, expected);
    auto converter = LinkConverter::fromLink(link);
    QCOMPARE(prunedOutbound(*converter), expected);
}

void TestLinkConverter::addressPortRemark_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("remark");

    QTest::newRow("no port, plus and escapes in the name")
        << QStringLiteral("vless://id@EXAMPLE.Com?type=ws#My+Server%20%F0%9F%87%B8%F0%9F%87%AC+%2B1") << "example.com"
        << 443 << QStringLiteral("My Server \U0001F1F8\U0001F1EC +1");
    QTest::newRow("raw unicode and stray percent in the name")
        << QStringLiteral("trojan://p@1.2.3.4:8443#Caf\u00e9 100%") << "1.2.3.4" << 8443
        << QStringLiteral("Caf\u00e9 100%");
    QTest::newRow("invalid UTF-8 in the name")
        << QStringLiteral("ss://x@h:1#a%FFb") << "h" << 1 << QStringLiteral("a\uFFFDb");
    QTest::newRow("ipv6 host, empty port")
        << QStringLiteral("socks://[2001:DB8::1]:#") << "2001:db8::1" << 443 << QString();
    QTest::newRow("vmess fields") << vmessLink(
                                         R"({"ps":"  Name ","add":"V.Example","port":"8080","net":"tcp","id":"u"})")
                                  << "V.Example" << 8080 << QStringLiteral("  Name ");
    QTest::newRow("vmess name after the body, no ps") << vmessLink(R"({"add":"h","port":"1","net":"tcp","id":"u"})") +
                                                             QStringLiteral("#My+Server%20%F0%9F%87%B8%F0%9F%87%AC")
                                                      << "h" << 1 << QStringLiteral("My Server \U0001F1F8\U0001F1EC");
    QTest::newRow("vmess ps wins over the name after the body")
        << vmessLink(R"({"ps":"Inner","add":"h","port":"1","net":"tcp","id":"u"})", false) + QStringLiteral("#Outer")
        << "h" << 1 << QStringLiteral("Inner");
    QTest::newRow("hysteria2 port list") << QStringLiteral("hy2://a@H.example:443,7000-8000#N") << "h.example" << 443
                                         << QStringLiteral("N");
    QTest::newRow("vmess port not a number")
        << vmessLink(R"({"ps":"","port":"80a","net":"tcp","id":"u"})") << "" << 443 << QString();
    QTest::newRow("vmess legacy remarks")
        << QStringLiteral("vmess://%1?remarks=My+VM%21#Ignored").arg(b64("auto:u@V.example:8080")) << "v.example"
        << 8080 << QStringLiteral("My VM!");
    QTest::newRow("vmess legacy name after #") << QStringLiteral("vmess://%1#Named").arg(b64("auto:u@v.example:1"))
                                               << "v.example" << 1 << QStringLiteral("Named");
    QTest::newRow("vless legacy remarks, escaped padding")
        << QStringLiteral("vless://%1?remarks=L1").arg(QString(b64("auto:u@l.example:2")).replace(u'=', "%3D"))
        << "l.example" << 2 << QStringLiteral("L1");
    QTest::newRow("ss legacy name") << QStringLiteral("ss://%1#Old+one").arg(b64("aes-128-gcm:pw@S.example:3"))
                                    << "s.example" << 3 << QStringLiteral("Old one");
}

void TestLinkConverter::addressPortRemark()
{
    QFETCH(QString, link);
    auto converter = LinkConverter::fromLink(link);
    QTEST(converter->address(), "address");
    QTEST(converter->port(), "port");
    QTEST(converter->remark(), "remark");
}

void TestLinkConverter::failures_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QString &link, const char *expected) {
        QTest::newRow(name) << link << QString::fromLatin1(expected);
    };
    const QString validJson = QStringLiteral(R"({"add":"h","net":"tcp","ps":"x"})");

    row("unknown scheme", QStringLiteral("http://example.com"), "invalid");
    row("no scheme separator", QStringLiteral("vless"), "invalid");
    row("empty", QString(), "invalid");
    row("vless in capitals", QStringLiteral("VLESS://id@h:1"), "invalid");
    row("trojan mixed case", QStringLiteral("Trojan://p@h:1"), "invalid");
    row("vmess in capitals", QStringLiteral("VMESS://") + vmessLink(validJson.toUtf8()).mid(8), "invalid");
    row("hysteria mixed case", QStringLiteral("HysTeria2://a@h:1"), "ok");
    row("port too large", QStringLiteral("vless://id@h:65536"), "invalid");
    row("port huge", QStringLiteral("vless://id@h:99999999999999999999999"), "invalid");
    row("port negative", QStringLiteral("trojan://p@h:-1"), "invalid");
    row("port not a number", QStringLiteral("ss://x@h:http"), "invalid");
    row("port with sign", QStringLiteral("socks://h:+80"), "invalid");
    row("hysteria port list", QStringLiteral("hy2://a@h:443,8000-9000"), "ok");
    row("hysteria port list beyond 65535", QStringLiteral("hy2://a@h:443,8000-70000"), "invalid");
    row("hysteria port range reversed", QStringLiteral("hy2://a@h:9000-8000"), "invalid");
    row("hysteria port list with a gap", QStringLiteral("hy2://a@h:443,,8000"), "invalid");
    row("port list is for hysteria only", QStringLiteral("vless://id@h:443,8000"), "invalid");
    row("space in host", QStringLiteral("vless://id@h x:1"), "invalid");
    row("two at signs", QStringLiteral("vless://a@b@h:1"), "invalid");
    row("broken ipv6", QStringLiteral("trojan://p@[zz]:1"), "invalid");
    row("bad escapes everywhere", QStringLiteral("vless://%zz%@h:1/%?a=%&b=%G1#%"), "ok");
    row("escape in host that is no host", QStringLiteral("vless://id@h%zz:1"), "invalid");
    row("invalid UTF-8 escapes in query", QStringLiteral("vless://id@h:1?host=%FF%FE&path=%C0%80"), "ok");
    row("control characters", QStringLiteral("vless://id@h:1?path=%00%01#%00"), "ok");
    row("only the scheme", QStringLiteral("vless://"), "error");

    row("vmess not base64", QStringLiteral("vmess://not*base64"), "invalid");
    row("vmess one leftover character", vmessLink(R"({"net":"tcp"})", false) + QStringLiteral("AAA"), "invalid");
    row("vmess with white space", QStringLiteral("vmess://eyJh Ijox fQ=="), "invalid");
    row("vmess non-ascii", QStringLiteral("vmess://\u00e9yJhIjoxfQ"), "invalid");
    row("vmess invalid UTF-8", vmessLink("{\"net\":\"tcp\",\"ps\":\"\xff\"}"), "invalid");
    row("vmess overlong UTF-8", vmessLink("{\"net\":\"tcp\",\"ps\":\"\xc0\xaf\"}"), "invalid");
    row("vmess JSON list", vmessLink("[1,2]"), "invalid");
    row("vmess JSON text", vmessLink("\"net\""), "invalid");
    row("vmess not JSON", vmessLink("net=tcp"), "invalid");
    row("vmess trailing garbage", vmessLink(R"({"net":"tcp"} x)"), "invalid");
    row("vmess deep nesting",
        vmessLink("{\"net\":\"tcp\",\"x\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}"), "invalid");
    row("vmess port out of range", vmessLink(R"({"net":"tcp","port":"70000"})"), "invalid");
    row("vmess port negative", vmessLink(R"({"net":"tcp","port":-1})"), "invalid");
    row("vmess port beyond 64 bits", vmessLink(R"({"net":"tcp","port":"99999999999999999999"})"), "invalid");
    row("vmess without net", vmessLink(R"({"add":"h","id":"u"})"), "ok");
    row("vmess net null", vmessLink(R"({"net":null,"id":"u"})"), "ok");
    row("vmess net a number", vmessLink(R"({"net":1})"), "error");
    row("vmess type a number", vmessLink(R"({"net":"tcp","type":1})"), "error");
    row("vmess host a list", vmessLink(R"({"net":"ws","host":["a"]})"), "error");
    row("vmess path an object", vmessLink(R"({"net":"ws","path":{}})"), "error");
    row("vmess tls true", vmessLink(R"({"net":"tcp","tls":true})"), "error");
    row("vmess alpn a list", vmessLink(R"({"net":"tcp","alpn":["h2"]})"), "error");
    row("vmess fp a number", vmessLink(R"({"net":"tcp","fp":0})"), "error");
    row("vmess add a number", vmessLink(R"({"net":"tcp","add":1})"), "error");
    row("vmess other fields of any type", vmessLink(R"({"net":"tcp","id":[1],"aid":{},"scy":false,"sni":1.5,
        "pcs":null,"vcn":[],"port":true,"ps":3})"),
        "ok");
    // Numbers beyond a double are refused by the JSON reader.
    row("vmess number out of range", vmessLink(R"({"net":"tcp","aid":1e400})"), "invalid");

    row("socks credentials not base64", QStringLiteral("socks://us*er@h:1"), "error");
    row("socks credentials without colon", QStringLiteral("socks://%1@h:1").arg(b64("user")), "error");
    row("socks credentials invalid UTF-8",
        QStringLiteral("socks://%1@h:1").arg(QString::fromLatin1(QByteArray("u:\xc3").toBase64())), "error");
    row("socks credentials one leftover character", QStringLiteral("socks://dXNlcjpw1@h:1"), "error");
    row("ss credentials of any kind", QStringLiteral("ss://%%%%@h:1?type=grpc"), "ok");
    row("ss older whole-body form", QStringLiteral("ss://YWVzLTI1Ni1nY206cGFzc0AxLjIuMy40OjE=#x"), "ok");
    row("vmess body that is neither JSON nor the older form", vmessLink("auto:u-h-1"), "invalid");

    row("hysteria deep masquerade", QStringLiteral("hy2://a@h:1?masquerade=") + QString(100000, u'['), "ok");
    row("xhttp deep extra", QStringLiteral("vless://a@h:1?type=xhttp&extra=") + QString(100000, u'{'), "ok");

    const QString longText(1 << 20, u'a');
    row("megabyte host", QStringLiteral("vless://id@") + longText + QStringLiteral(":1"), "invalid");
    row("megabyte path", QStringLiteral("vless://id@h:1/") + longText, "ok");
    row("megabyte fragment", QStringLiteral("trojan://p@h:1#") + longText, "ok");
    row("megabyte of escapes", QStringLiteral("vless://id@h:1?path=") + QString(1 << 20, u'%'), "ok");
    row("many query keys", QStringLiteral("vless://id@h:1?") + QStringLiteral("k=v&").repeated(100000), "ok");
    row("megabyte vmess body", vmessLink("{\"net\":\"tcp\",\"id\":\"u\",\"ps\":\"" + QByteArray(1 << 20, 'x') + "\"}"),
        "ok");
}

void TestLinkConverter::failures()
{
    QFETCH(QString, link);
    QTEST(outcome(link), "expected");
}

// Forms that other tools and providers write, and options the core needs to reach the server: each
// either lands in the outbound (the part at `pointer`, exactly) or refuses the link with a text
// that names what the core lacks.
void TestLinkConverter::linkForms_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QString &link, const char *pointer, const char *expected) {
        QTest::newRow(name) << link << QString::fromLatin1(pointer) << canonical(expected);
    };
    const auto refused = [](const char *name, const QString &link, const QString &text) {
        QTest::newRow(name) << link << QString() << text;
    };
    const QString salamander = QStringLiteral(R"({"udp":[{"type":"salamander","settings":{"password":"p@w"}}]})");

    // Shadowsocks user-info: base64 first (unchanged), then method:password as written.
    row("ss plain, escaped password", QStringLiteral("ss://aes-256-gcm:p%40ss%3Aw%25rd@h:1"), "/settings/servers/0",
        R"({"address":"h","method":"aes-256-gcm","ota":false,"password":"p@ss:w%rd","port":1,"level":8})");
    row("ss plain 2022 method with a base64 key",
        QStringLiteral("ss://2022-blake3-aes-128-gcm:MTIzNDU2Nzg5MDEyMzQ1Ng%3D%3D@h:1"), "/settings/servers/0",
        R"({"address":"h","method":"2022-blake3-aes-128-gcm","ota":false,"password":"MTIzNDU2Nzg5MDEyMzQ1Ng==",
            "port":1,"level":8})");
    row("ss plain, pair encoded as a whole", QStringLiteral("ss://aes-128-gcm%3Apw@h:1"), "/settings/servers/0",
        R"({"address":"h","method":"aes-128-gcm","ota":false,"password":"pw","port":1,"level":8})");
    row("ss plain, classic method in capitals", QStringLiteral("ss://AES-128-GCM:pw@h:1"), "/settings/servers/0/method",
        R"("AES-128-GCM")");
    row("ss base64 with escaped padding", QStringLiteral("ss://YWVzLTEyOC1nY206cHc%3D@h:1"), "/settings/servers/0",
        R"({"address":"h","method":"aes-128-gcm","ota":false,"password":"pw","port":1,"level":8})");
    row("ss plain form with query", QStringLiteral("ss://none:x@h:1/?type=ws&path=%2Fs#S"), "/streamSettings",
        R"({"network":"ws","security":"","wsSettings":{"path":"/s","headers":{"Host":""}}})");
    row("ss empty plugin is no plugin", QStringLiteral("ss://aes-128-gcm:pw@h:1/?plugin="),
        "/settings/servers/0/method", R"("aes-128-gcm")");
    refused("ss plain, method the core lacks", QStringLiteral("ss://rc4-md5:pw@h:1"),
            QStringLiteral("The Shadowsocks method \"rc4-md5\" in this link is not supported by the core"));
    refused("ss base64, method the core lacks", QStringLiteral("ss://%1@h:1").arg(b64("aes-256-cfb:pw")),
            QStringLiteral("The Shadowsocks method \"aes-256-cfb\" in this link is not supported by the core"));
    refused("ss 2022 method in capitals", QStringLiteral("ss://2022-BLAKE3-AES-128-GCM:k@h:1"),
            QStringLiteral("The Shadowsocks method \"2022-BLAKE3-AES-128-GCM\" in this link is not supported by "
                           "the core"));
    refused("ss plain, escapes that are not UTF-8", QStringLiteral("ss://aes-128-gcm:p%FF@h:1"),
            QStringLiteral("The Shadowsocks password in this link holds %-escapes that are not UTF-8 text"));
    refused("ss plugin",
            QStringLiteral("ss://%1@h:1/?plugin=obfs-local%3Bobfs%3Dhttp%3Bobfs-host%3Dx.example#P")
                .arg(b64("aes-128-gcm:pw")),
            QStringLiteral("The Shadowsocks plugin \"obfs-local\" (plugin) is not supported by the core"));

    // Credentials that need escapes: the core gets them decoded. A "%" that starts no escape is
    // itself.
    row("trojan password with @ : %", QStringLiteral("trojan://p%40ss%3Aw%25rd@h:1"), "/settings/servers/0/password",
        R"("p@ss:w%rd")");
    row("trojan password with UTF-8 escapes and a stray %", QStringLiteral("trojan://p%C3%A4ss100%@h:1"),
        "/settings/servers/0/password", "\"p\u00e4ss100%\"");
    refused("trojan password escapes that are not UTF-8", QStringLiteral("trojan://p%FF@h:1"),
            QStringLiteral("The trojan password in this link holds %-escapes that are not UTF-8 text"));
    row("hysteria2 auth with @ and :", QStringLiteral("hy2://us%40er%3Apw@h:1"),
        "/streamSettings/hysteriaSettings/auth", R"("us@er:pw")");
    refused("hysteria2 auth escapes that are not UTF-8", QStringLiteral("hy2://a%C3@h:1"),
            QStringLiteral("The hysteria2 auth in this link holds %-escapes that are not UTF-8 text"));
    // The vless id is a UUID: it is never decoded (see "vless escapes").

    // SOCKS: base64 (padded, unpadded or with escaped padding), or user:pass as written.
    row("socks plain user:pass with escapes", QStringLiteral("socks://us%40er:p%3Ass@h:1"),
        "/settings/servers/0/users/0", R"({"level":8,"user":"us@er","pass":"p:ss"})");
    row("socks escaped colon stays in the user name", QStringLiteral("socks://a%3Ab:c@h:1"),
        "/settings/servers/0/users/0", R"({"level":8,"user":"a:b","pass":"c"})");
    row("socks pair encoded as a whole", QStringLiteral("socks://user%3Apw@h:1"), "/settings/servers/0/users/0",
        R"({"level":8,"user":"user","pass":"pw"})");
    row("socks base64 with escaped padding", QStringLiteral("socks://dXNlcjpwdw%3D%3D@h:1"),
        "/settings/servers/0/users/0", R"({"level":8,"user":"user","pass":"pw"})");
    row("socks unpadded base64", QStringLiteral("socks://dXNlcjpwdw@h:1"), "/settings/servers/0/users/0",
        R"({"level":8,"user":"user","pass":"pw"})");
    row("socks plain with empty password", QStringLiteral("socks://user:@h:1"), "/settings/servers/0/users/0",
        R"({"level":8,"user":"user","pass":""})");
    refused("socks credentials of neither form", QStringLiteral("socks://justaname@h:1"),
            QStringLiteral("The SOCKS credentials in this link are neither user:pass nor its base64 form"));
    refused("socks escapes that are not UTF-8", QStringLiteral("socks://user:%FF@h:1"),
            QStringLiteral("The SOCKS user name or password in this link holds %-escapes that are not UTF-8 text"));

    // Hysteria2 salamander obfuscation goes into the core's final mask.
    row("hysteria2 salamander", QStringLiteral("hy2://a@h:1?obfs=salamander&obfs-password=p%40w"),
        "/streamSettings/finalmask", qPrintable(salamander));
    row("hysteria2 salamander next to other fm settings",
        QStringLiteral(
            "hy2://a@h:1?obfs=salamander&obfs-password=p%40w&fm=%7B%22quicParams%22%3A%7B%22debug%22%3Atrue%7D%7D"),
        "/streamSettings/finalmask",
        R"({"quicParams":{"debug":true},"udp":[{"type":"salamander","settings":{"password":"p@w"}}]})");
    row("hysteria2 salamander already in fm",
        QStringLiteral("hy2://a@h:1?obfs=salamander&obfs-password=p%40w&fm=") +
            QString::fromLatin1(QUrl::toPercentEncoding(salamander)),
        "/streamSettings/finalmask", qPrintable(salamander));
    row("hysteria2 empty obfs is none", QStringLiteral("hy2://a@h:1?obfs=&obfs-password=x"), "/streamSettings",
        R"({"network":"hysteria","security":"tls","hysteriaSettings":{"version":2,"auth":"a"}})");
    refused("hysteria2 salamander without password", QStringLiteral("hy2://a@h:1?obfs=salamander"),
            QStringLiteral("The hysteria2 link asks for salamander obfuscation (obfs) but gives no obfs-password"));
    refused("hysteria2 obfuscation the core lacks", QStringLiteral("hy2://a@h:1?obfs=xplus&obfs-password=x"),
            QStringLiteral("The hysteria2 obfuscation \"xplus\" (obfs) is not supported: the core knows only "
                           "salamander"));
    refused("hysteria2 salamander with an fm udp that is no list",
            QStringLiteral("hy2://a@h:1?obfs=salamander&obfs-password=x&fm=%7B%22udp%22%3A1%7D"),
            QStringLiteral("The hysteria2 link's fm value holds a udp entry that is not a list, so its salamander "
                           "obfuscation (obfs) cannot be added"));

    // Hysteria2 port lists: the first port, as the core cannot hop.
    row("hysteria2 port list", QStringLiteral("hysteria2://a@h.example:443,7000-8000/?sni=s#H"), "/settings",
        R"({"address":"h.example","port":443,"version":2})");
    row("hysteria2 port list after user:pass auth", QStringLiteral("hy2://user:pw@h:443,8000-9000"),
        "/streamSettings/hysteriaSettings", R"({"version":2,"auth":"user:pw"})");
    row("hysteria2 port range", QStringLiteral("hy2://a@h:7000-8000"), "/settings",
        R"({"address":"h","port":7000,"version":2})");
    row("hysteria2 port list on ipv6",
        QStringLiteral("hy2://a@[2001:db8::1]:8443,9000?obfs=salamander&obfs-password=p%40w"), "/settings",
        R"({"address":"2001:db8::1","port":8443,"version":2})");

    // Version 1 speaks another protocol; the core has only version 2.
    refused("hysteria v1 with auth in the query",
            QStringLiteral("hysteria://h:1?protocol=udp&auth=pw&upmbps=10&downmbps=50"),
            QStringLiteral("Hysteria 1 links (hysteria://, hy://) are not supported: the core connects only to "
                           "Hysteria 2 servers"));
    refused("hy v1", QStringLiteral("hy://a@h:1"),
            QStringLiteral("Hysteria 1 links (hysteria://, hy://) are not supported: the core connects only to "
                           "Hysteria 2 servers"));

    // httpupgrade carries its path and host to the core.
    row("vless httpupgrade tls",
        QStringLiteral("vless://id@h:1?type=httpupgrade&path=%2Fu%3Fed%3D2048&host=u.example&security=tls"),
        "/streamSettings",
        R"({"network":"httpupgrade","security":"tls","tlsSettings":{"serverName":"u.example"},
            "httpupgradeSettings":{"path":"/u?ed=2048","host":"u.example"}})");
    row("trojan httpupgrade without path and host", QStringLiteral("trojan://p@h:1?type=httpupgrade&path="),
        "/streamSettings",
        R"({"network":"httpupgrade","security":"tls","tlsSettings":{"serverName":"","fingerprint":"randomized"},
            "httpupgradeSettings":{"path":"/","host":""}})");
    row("vmess httpupgrade",
        vmessLink(R"({"ps":"V","add":"h","id":"u","net":"httpupgrade","host":"u.example","path":"/u"})"),
        "/streamSettings", R"({"network":"httpupgrade","httpupgradeSettings":{"path":"/u","host":"u.example"}})");

    // Vmess: a missing net is tcp; a name may follow the body.
    row("vmess without net is tcp", vmessLink(R"({"ps":"V","add":"h","id":"u"})"), "/streamSettings",
        R"({"network":"tcp","tcpSettings":{"header":{"type":"none"}}})");
    row("vmess with a name after the body",
        vmessLink(R"({"ps":"V","add":"h","id":"u","net":"ws","path":"/w"})") + QStringLiteral("#Other%20name"),
        "/streamSettings/wsSettings", R"({"path":"/w","headers":{"Host":""}})");

    // White space around numbers is trimmed.
    row("vmess aid with spaces", vmessLink(R"({"ps":"V","add":"h","id":"u","net":"tcp","aid":" 64 "})"),
        "/settings/vnext/0/users/0/alterId", "64");
    row("vmess port with spaces", vmessLink(R"({"ps":"V","add":"h","id":"u","net":"tcp","port":" 8443 "})"),
        "/settings/vnext/0/port", "8443");
    row("hysteria2 timeout with spaces", QStringLiteral("hy2://a@h:1?udpIdleTimeout=+60+"),
        "/streamSettings/hysteriaSettings/udpIdleTimeout", "60");

    // Options that links carry and the core needs, under other names.
    row("trojan ws path named wspath", QStringLiteral("trojan://p@h:1?type=ws&wspath=%2Ftj&host=w.example"),
        "/streamSettings/wsSettings", R"({"path":"/tj","headers":{"Host":"w.example"}})");
    row("path wins over wspath", QStringLiteral("trojan://p@h:1?type=ws&path=%2Fa&wspath=%2Fb"),
        "/streamSettings/wsSettings/path", R"("/a")");
    row("an empty path also wins over wspath", QStringLiteral("trojan://p@h:1?type=ws&path=&wspath=%2Fb"),
        "/streamSettings/wsSettings/path", R"("")");
    row("transport in capitals", QStringLiteral("vless://id@h:1?type=WS&path=%2Fw"), "/streamSettings",
        R"({"network":"ws","security":"","wsSettings":{"path":"/w","headers":{"Host":""}}})");
    row("empty transport is tcp", QStringLiteral("trojan://p@h:1?type=&security=tls&sni=s"), "/streamSettings/network",
        R"("tcp")");
    row("websocket and mkcp are ws and kcp", QStringLiteral("vless://id@h:1?type=websocket&path=%2Fw"),
        "/streamSettings/network", R"("ws")");
    row("vmess mkcp", vmessLink(R"({"ps":"V","add":"h","id":"u","net":"mkcp"})"), "/streamSettings/network",
        R"("kcp")");
    row("security in capitals", QStringLiteral("vless://id@h:1?security=TLS&sni=s.example"),
        "/streamSettings/tlsSettings", R"({"serverName":"s.example"})");
    const QString unknownTransport =
        QStringLiteral("The transport \"%1\" (%2) in this link is not supported by the core");
    refused("unknown transport", QStringLiteral("vless://id@h:1?type=carrier-pigeon"),
            unknownTransport.arg(QStringLiteral("carrier-pigeon"), QStringLiteral("type")));
    refused("trojan unknown transport", QStringLiteral("trojan://p@h:1?type=meek"),
            unknownTransport.arg(QStringLiteral("meek"), QStringLiteral("type")));
    refused("ss unknown transport", QStringLiteral("ss://aes-128-gcm:pw@h:1/?type=tuic"),
            unknownTransport.arg(QStringLiteral("tuic"), QStringLiteral("type")));
    refused("vmess unknown transport", vmessLink(R"({"ps":"V","add":"h","id":"u","net":"ds"})"),
            unknownTransport.arg(QStringLiteral("ds"), QStringLiteral("net")));
    refused("unknown security", QStringLiteral("vless://id@h:1?security=xtls"),
            QStringLiteral("The security \"xtls\" (security) in this link is not supported by the core"));
    refused("vmess unknown security", vmessLink(R"({"ps":"V","add":"h","id":"u","tls":"ssl"})"),
            QStringLiteral("The security \"ssl\" (tls) in this link is not supported by the core"));
    refused("ss ShadowTLS", QStringLiteral("ss://%1@h:1/?shadow-tls=eyJ2ZXJzaW9uIjoiMyJ9#S").arg(b64("aes-128-gcm:pw")),
            QStringLiteral("The Shadowsocks link asks for ShadowTLS (shadow-tls), which the core does not support"));
    row("ss empty shadow-tls is none", QStringLiteral("ss://aes-128-gcm:pw@h:1/?shadow-tls="),
        "/settings/servers/0/method", R"("aes-128-gcm")");

    // User ids: a UUID, or a name of 1 to 30 bytes that the core maps to one.
    const QString noId = QStringLiteral("This link gives no user id (id), which the core needs to connect");
    const QString badId = QStringLiteral(
        "The user id (id) in this link is neither a UUID nor a name of at most 30 bytes, so the core cannot use it");
    row("uuid without dashes", QStringLiteral("vless://B831381D63244D53AD4F8CDA48B30811@h:1"),
        "/settings/vnext/0/users/0/id", R"("B831381D63244D53AD4F8CDA48B30811")");
    row("name of 30 bytes", QStringLiteral("vless://%1@h:1").arg(QString(15, u'\u00e9')),
        "/settings/vnext/0/users/0/id", qPrintable(QStringLiteral("\"%1\"").arg(QString(15, u'\u00e9'))));
    refused("vless without user-info", QStringLiteral("vless://h:1?security=tls"), noId);
    refused("vless empty id", QStringLiteral("vless://@h:1"), noId);
    refused("vless id not hex", QStringLiteral("vless://zzzzzzzz-zzzz-zzzz-zzzz-zzzzzzzzzzzz@h:1"), badId);
    refused("vless uuid one digit short", QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b3081@h:1"), badId);
    refused("vless name of 31 bytes", QStringLiteral("vless://%1@h:1").arg(QString(31, u'a')), badId);
    refused("vmess without id", vmessLink(R"({"ps":"V","add":"h","net":"tcp"})"), noId);
    refused("vmess empty id", vmessLink(R"({"ps":"V","add":"h","id":""})"), noId);
    refused("vmess id not hex", vmessLink(R"({"ps":"V","add":"h","id":"b831381d-6324-4d53-ad4f-8cda48b3081g"})"),
            badId);

    // No server listens on port 0.
    const QString portZero = QStringLiteral("The port in this link is 0, which no server can listen on");
    refused("vless port 0", QStringLiteral("vless://id@h:0"), portZero);
    refused("trojan port 0", QStringLiteral("trojan://p@h:0?security=tls"), portZero);
    refused("ss port 0", QStringLiteral("ss://aes-128-gcm:pw@h:0"), portZero);
    refused("socks port 0", QStringLiteral("socks://h:0"), portZero);
    refused("hysteria2 port 0", QStringLiteral("hysteria2://a@h:0"), portZero);
    refused("hysteria2 port list from 0", QStringLiteral("hy2://a@h:0,443"), portZero);
    refused("vmess port 0", vmessLink(R"({"ps":"V","add":"h","id":"u","port":"00"})"), portZero);
    refused("ss legacy port 0", QStringLiteral("ss://%1").arg(b64("aes-128-gcm:pw@h:0")), portZero);

    // The older base64 forms: read when they map, else refused with a reason that names the form.
    const QString uuid = QStringLiteral("b831381d-6324-4d53-ad4f-8cda48b30811");
    const QString vmessForm = QStringLiteral("vmess://BASE64(cipher:uuid@host:port)");
    const QString vlessForm = QStringLiteral("vless://BASE64(encryption:uuid@host:port)");
    const QString ssForm = QStringLiteral("ss://BASE64(method:password@host:port)");
    const auto notOfForm = [](const QString &form) {
        return QStringLiteral("This link is in the base64 %1 form, but its text is not of that form").arg(form);
    };
    row("ss legacy with a query",
        QStringLiteral("ss://%1/?type=ws&path=%2Fo#O").arg(b64("aes-256-gcm:pw@h.example:80")), "/streamSettings",
        R"({"network":"ws","security":"","wsSettings":{"path":"/o","headers":{"Host":""}}})");
    refused("ss legacy, method the core lacks", QStringLiteral("ss://%1#X").arg(b64("rc4-md5:pw@h:1")),
            QStringLiteral("The Shadowsocks method \"rc4-md5\" in this link is not supported by the core"));
    refused("ss legacy without port", QStringLiteral("ss://%1#X").arg(b64("aes-128-gcm:pw@h")), notOfForm(ssForm));
    refused("ss legacy without method", QStringLiteral("ss://%1#X").arg(b64("pw@h:1")), notOfForm(ssForm));
    refused("ss legacy with a host that is no host", QStringLiteral("ss://%1").arg(b64("aes-128-gcm:pw@h x:1")),
            notOfForm(ssForm));
    refused("ss legacy with a plugin",
            QStringLiteral("ss://%1?plugin=obfs-local%3Bobfs%3Dhttp").arg(b64("aes-128-gcm:pw@h:1")),
            QStringLiteral("The Shadowsocks plugin \"obfs-local\" (plugin) is not supported by the core"));
    refused("vmess legacy obfs http",
            QStringLiteral("vmess://%1?obfs=http&remarks=x").arg(b64("auto:" + uuid.toUtf8() + "@h:1")),
            QStringLiteral("This link in the base64 %1 form asks for obfs \"http\", which the client cannot pass on "
                           "to the core")
                .arg(vmessForm));
    refused("vmess legacy without cipher", QStringLiteral("vmess://%1").arg(b64(uuid.toUtf8() + "@h:1")),
            notOfForm(vmessForm));
    refused("vmess legacy obfsParam JSON without Host",
            QStringLiteral("vmess://%1?obfs=websocket&obfsParam=%7B%22X%22%3A1%7D").arg(b64("auto:u@h:1")),
            QStringLiteral("This link in the base64 %1 form gives an obfsParam that is neither a host nor {\"Host\": "
                           "...}")
                .arg(vmessForm));
    refused("vmess legacy with an id that is no id",
            QStringLiteral("vmess://%1?remarks=x").arg(b64("auto:" + QByteArray(40, 'z') + "@h:1")), badId);
    refused("vless legacy xtls", QStringLiteral("vless://%1?xtls=2&tls=1").arg(b64("auto:" + uuid.toUtf8() + "@h:1")),
            QStringLiteral("This link in the base64 %1 form asks for XTLS (xtls), which the core no longer supports")
                .arg(vlessForm));
    refused("vless legacy encryption", QStringLiteral("vless://%1").arg(b64("aes-128-gcm:" + uuid.toUtf8() + "@h:1")),
            QStringLiteral("This link in the base64 %1 form asks for encryption \"aes-128-gcm\", which the core "
                           "does not support")
                .arg(vlessForm));
    refused("vless legacy port beyond 65535", QStringLiteral("vless://%1").arg(b64("auto:u@h:65536")),
            notOfForm(vlessForm));
}

void TestLinkConverter::linkForms()
{
    QFETCH(QString, link);
    QFETCH(QString, pointer);
    QFETCH(QString, expected);
    if (pointer.isEmpty()) {
        try {
            LinkConverter::fromLink(link);
            QFAIL("the link converted");
        } catch (const std::invalid_argument &e) {
            QFAIL(e.what());
        } catch (const std::runtime_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), expected);
        }
        return;
    }
    auto converter = LinkConverter::fromLink(link);
    // The whole document is built as at import and at connect.
    QVERIFY(!converter->documentJson().isEmpty());
    const Json outbound = LinkConverter::pruneEmpty(converter->outbound());
    const Json::json_pointer at(json::str(pointer));
    QVERIFY2(outbound.contains(at), qPrintable(json::dump(outbound)));
    QCOMPARE(json::dump(outbound.at(at)), expected);
}

void TestLinkConverter::vmessBodiesOfEveryLength()
{
    const QByteArray object = R"({"add":"v.example","port":"1","id":"u","net":"ws","path":"/p","ps":"name"})";
    const QString full = vmessLink(object, false);
    QCOMPARE(outcome(full), QStringLiteral("ok"));
    QCOMPARE(outcome(vmessLink(object, true)), QStringLiteral("ok"));
    // No prefix of a JSON object's text is a JSON object, whatever padding it gets.
    for (qsizetype length = 8; length < full.size(); ++length)
        QVERIFY2(outcome(full.left(length)) == QLatin1String("invalid"), qPrintable(full.left(length)));
}

void TestLinkConverter::credentialsOfEveryLength()
{
    const QString credentials = QStringLiteral("2022-blake3-aes-128-gcm:p@ss:w\u00f6rd");
    const QString encoded = QString::fromLatin1(
        credentials.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    for (qsizetype length = 0; length <= encoded.size(); ++length) {
        const QString prefix = encoded.left(length);

        auto ss = LinkConverter::fromLink(QStringLiteral("ss://%1@h:1").arg(prefix));
        const Json server = ss->outbound()["settings"]["servers"][0];
        const QString method = json::qstr(server["method"].get<std::string>());
        const QString password = json::qstr(server["password"].get<std::string>());
        const QString decoded = password.isEmpty() ? method : method + u':' + password;
        // Either a prefix of the credentials was decoded, or nothing was.
        QVERIFY2(credentials.startsWith(decoded) || (method == QLatin1String("none") && password.isEmpty()),
                 qPrintable(prefix));

        // SOCKS credentials must decode and hold a ":"; a part of them is either refused or read
        // as a part.
        try {
            auto socks = LinkConverter::fromLink(QStringLiteral("socks://%1@h:1").arg(prefix));
            const Json user = LinkConverter::pruneEmpty(socks->outbound())["settings"]["servers"][0]["users"][0];
            if (length == 0) {
                QVERIFY(!user.contains("user"));
            } else {
                const QString name = json::qstr(user["user"].get<std::string>());
                const QString pass = json::qstr(user["pass"].get<std::string>());
                QVERIFY2(credentials.startsWith(name + u':' + pass), qPrintable(prefix));
            }
        } catch (const std::runtime_error &) {
            QVERIFY2(length > 0 && length < encoded.size(), qPrintable(prefix));
        }

        if (length == encoded.size()) {
            QCOMPARE(method, QStringLiteral("2022-blake3-aes-128-gcm"));
            QCOMPARE(password, QStringLiteral("p@ss:w\u00f6rd"));
        }
    }
}

void TestLinkConverter::vmessWithoutNameConvertsButHasNoRemark()
{
    for (const char *object : {R"({"net":"tcp","add":"h","id":"u"})", R"({"net":"tcp","id":"u","ps":1})",
                               R"({"net":"tcp","id":"u","ps":null})"}) {
        auto converter = LinkConverter::fromLink(vmessLink(object));
        QVERIFY(converter->documentJson().contains(QLatin1String("\"vmess\"")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, converter->remark());
    }
}

void TestLinkConverter::documentText()
{
    auto converter = LinkConverter::fromLink(QStringLiteral("vless://id@h.example:443?security=tls&sni=s.example"));
    const QString expected = QStringLiteral(R"({
  "log": {
    "access": "",
    "error": "",
    "loglevel": "error",
    "dnsLog": false
  },
  "inbounds": [
    {
      "tag": "in_proxy",
      "port": 10807,
      "protocol": "socks",
      "listen": "127.0.0.1",
      "settings": {
        "auth": "noauth",
        "udp": true,
        "userLevel": 8
      },
      "sniffing": {
        "enabled": false
      }
    }
  ],
  "outbounds": [
    {
      "tag": "proxy",
      "protocol": "vless",
      "settings": {
        "vnext": [
          {
            "address": "h.example",
            "port": 443,
            "users": [
              {
                "id": "id",
                "security": "auto",
                "level": 8,
                "encryption": "none",
                "flow": ""
              }
            ]
          }
        ]
      },
      "streamSettings": {
        "network": "tcp",
        "security": "tls",
        "tcpSettings": {
          "header": {
            "type": "none"
          }
        },
        "tlsSettings": {
          "serverName": "s.example"
        }
      },
      "mux": {
        "enabled": false,
        "concurrency": 8
      }
    },
    {
      "tag": "direct",
      "protocol": "freedom",
      "streamSettings": {
        "sockopt": {
          "domainStrategy": "UseIP"
        }
      }
    },
    {
      "tag": "blackhole",
      "protocol": "blackhole"
    }
  ],
  "dns": {
    "servers": [
      "8.8.8.8",
      "8.8.4.4"
    ]
  },
  "routing": {
    "domainStrategy": "UseIp"
  }
})");
    QCOMPARE(converter->documentJson(), expected);
    // The unpruned document still carries the empty routing lists.
    const Json document = converter->buildDocument();
    QCOMPARE(json::dump(document["routing"]), canonical(R"({"domainStrategy":"UseIp","rules":[],"balancers":[]})"));
}

void TestLinkConverter::documentDiffersOnlyInProxyOutbound()
{
    const QStringList links{
        QStringLiteral("vless://id@h:1?type=ws&security=tls"),
        vmessLink(R"({"net":"grpc","add":"h","id":"u","tls":"tls"})"),
        QStringLiteral("trojan://p@h:1"),
        QStringLiteral("ss://%1@h:1").arg(b64("aes-128-gcm:x")),
        QStringLiteral("socks://h:1"),
        QStringLiteral("hysteria2://a@h:1"),
    };
    std::optional<Json> reference;
    for (const QString &link : links) {
        std::optional<Json> document = json::parse(LinkConverter::fromLink(link)->documentJson());
        QVERIFY(document);
        QCOMPARE(json::qstr((*document)["outbounds"][0]["tag"].get<std::string>()), QStringLiteral("proxy"));
        (*document)["outbounds"].erase(0);
        if (!reference)
            reference = document;
        QCOMPARE(json::dump(*document), json::dump(*reference));
    }
}

void TestLinkConverter::securityReplacesTheOtherSettings()
{
    auto converter = LinkConverter::fromLink(QStringLiteral("vless://id@h:1?type=grpc&security=tls&sni=a"));
    converter->applySecurity(std::nullopt, QStringLiteral("chrome"), QStringLiteral("K"), std::nullopt,
                             QStringLiteral("b"), std::nullopt, QStringLiteral("reality"), std::nullopt, std::nullopt);
    QCOMPARE(json::dump(LinkConverter::pruneEmpty(converter->streamSettings())),
             canonical(R"({"network":"grpc","security":"reality",
                 "realitySettings":{"serverName":"b","fingerprint":"chrome","show":false,"publicKey":"K"},
                 "grpcSettings":{"serviceName":"","multiMode":false}})"));
    // Back to TLS, and a transport whose key existed from the start keeps its place.
    converter->applySecurity(QString(), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("c"), std::nullopt,
                             QStringLiteral("tls"), QString(), QString());
    const QString host =
        converter->applyTransport(std::nullopt, QStringLiteral("w.example"), std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, std::nullopt, QStringLiteral("ws"), std::nullopt);
    QCOMPARE(host, QStringLiteral("w.example"));
    QCOMPARE(json::dump(LinkConverter::pruneEmpty(converter->streamSettings())),
             canonical(R"({"network":"ws","security":"tls",
                 "wsSettings":{"path":"/","headers":{"Host":"w.example"}},
                 "tlsSettings":{"serverName":"c"},
                 "grpcSettings":{"serviceName":"","multiMode":false}})"));
    // An absent security leaves the key out.
    converter->applySecurity(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt, std::nullopt);
    QVERIFY(LinkConverter::pruneEmpty(converter->streamSettings()).count("security") == 0);
}

void TestLinkConverter::outboundIsFreshEachCall()
{
    auto converter = LinkConverter::fromLink(QStringLiteral("trojan://p@h:1?type=ws"));
    Json first = converter->outbound();
    const QString before = json::dump(first);
    first["streamSettings"]["network"] = "changed";
    first["settings"]["servers"][0]["port"] = 2;
    QCOMPARE(json::dump(converter->outbound()), before);
}

void TestLinkConverter::pruneEmpty_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("scalars stay, order kept") << canonical(R"({"z":false,"a":0,"m":"","b":null,"y":0.5})")
                                              << canonical(R"({"z":false,"a":0,"m":"","y":0.5})");
    QTest::newRow("empty containers vanish upward")
        << canonical(R"({"a":{"b":{"c":[]}},"d":[null,{},[[]]],"e":1})") << canonical(R"({"e":1})");
    QTest::newRow("lists keep their remaining items in order")
        << canonical(R"([null,3,{},"",[null,false],{"k":null,"v":[]}])") << canonical(R"([3,"",[false]])");
    QTest::newRow("nothing left") << canonical(R"({"a":[{}],"b":{"c":null}})") << QStringLiteral("null");
    QTest::newRow("a bare scalar") << QStringLiteral("\"\"") << QStringLiteral("\"\"");
}

void TestLinkConverter::pruneEmpty()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(json::dump(LinkConverter::pruneEmpty(*json::parse(input))), expected);
}

QTEST_GUILESS_MAIN(TestLinkConverter)
#include "tst_link_converter.moc"
