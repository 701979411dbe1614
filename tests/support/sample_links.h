/*
 * Builds each link from one number alone, so a number gives the same link in every run. The
 * remainder of the number by 7 picks the scheme, and the quotient picks the variant: transport,
 * security or credentials. body() joins consecutive links into one text. Numbers must not be
 * negative, because the quotient indexes the tables.
 */
#pragma once

// Share links of every scheme and transport for tests and benchmarks. Header-only so the
// benchmarks can use it without the test support library.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sample {

inline QString b64(const QByteArray &text)
{
    return QString::fromLatin1(text.toBase64());
}

inline QString vmess(const QByteArray &jsonObject)
{
    return QStringLiteral("vmess://") + b64(jsonObject);
}

// Link number `i` of a mix that cycles through every scheme, transport and security; distinct for
// every `i`, and every one converts.
inline QString link(int i)
{
    // Twelve decimal digits, padded with zeros, fill the last group exactly: 42 ends in
    // 000000000042.
    const QString uuid = QStringLiteral("b831381d-6324-4d53-ad4f-%1").arg(i, 12, 10, QLatin1Char('0'));
    // The low 24 bits spread over three octets: 70000 gives 10.1.17.112.
    const QString host = QStringLiteral("10.%1.%2.%3").arg((i >> 16) & 255).arg((i >> 8) & 255).arg(i & 255);
    // Ranges from 1000 to 60999, so it stays below the 61000-62000 range of the hopping links.
    const QString port = QString::number(1000 + i % 60000);
    const QString name = QStringLiteral("Node%20") + QString::number(i);
    const QString at = uuid + QLatin1Char('@') + host + QLatin1Char(':') + port;
    static const char *const uriQueries[] = {
        "type=tcp&security=none",
        "type=tcp&headerType=http&host=a.example,b.example&path=/p1,/p2&security=tls&sni=s.example&fp=chrome",
        "type=kcp&headerType=wechat-video&seed=s33d",
        "type=ws&path=%2Fws%3Fed%3D2048&host=w.example&security=tls&alpn=h2,http/1.1",
        "type=h2&path=/h2&host=h.example&security=tls",
        "type=quic&quicSecurity=aes-128-gcm&key=k&headerType=srtp",
        "type=grpc&serviceName=svc&mode=multi&security=reality&pbk=pubkey&sid=ab12&spx=%2F&sni=r.example&fp=firefox",
        "type=xhttp&path=/"
        "x&host=x.example&mode=packet-up&extra=%7B%22xPaddingBytes%22%3A%22100-1000%22%7D&security=tls",
        "type=splithttp&path=/s&security=tls&pcs=abcdef&vcn=v.example",
        "type=httpupgrade&path=/u&host=u.example",
        "security=reality&flow=xtls-rprx-vision&sni=r.example&pbk=key&sid=01",
    };
    constexpr int queryCount = int(sizeof uriQueries / sizeof *uriQueries);
    // Dividing by 7 keeps one query for a whole round of schemes, so vless and trojan each meet
    // all 11 within 77 numbers. For 22, 22 % 7 is 1 (trojan) and 22 / 7 is 3, the ws query.
    const QString query = QString::fromLatin1(uriQueries[(i / 7) % queryCount]);
    static const char *const vmessNets[] = {"tcp", "kcp", "ws", "h2", "quic", "grpc", "xhttp"};
    switch (i % 7) {
    case 0:
        // One arg() call fills the markers in a single pass; chained calls would take the %2F in a
        // query or the %20 in the name for markers.
        return QStringLiteral("vless://%1?%2#%3").arg(at, query, name);
    case 1:
        return QStringLiteral("trojan://p%1@%2:%3?%4#%5").arg(QString::number(i), host, port, query, name);
    case 2: {
        // TLS is on in odd rounds. As the seven transports are an odd count, each comes both ways
        // within 14 rounds: ws without TLS at 16, with it at 65.
        const QByteArray object =
            QStringLiteral(R"({"v":"2","ps":"Node %1","add":"%2","port":"%3","id":"%4",)"
                           R"("aid":"0","scy":"auto","net":"%5","type":"none",)"
                           R"("host":"v.example","path":"/v","tls":"%6","sni":"","fp":"chrome"})")
                .arg(QString::number(i), host, port, uuid, QString::fromLatin1(vmessNets[(i / 7) % 7]),
                     (i / 7) % 2 ? QStringLiteral("tls") : QString())
                .toUtf8();
        return vmess(object);
    }
    case 3:
        return QStringLiteral("ss://%1@%2:%3%4#%5")
            .arg(b64("chacha20-ietf-poly1305:secret" + QByteArray::number(i)), host, port,
                 (i / 7) % 2 ? QStringLiteral("?type=ws&path=/ss&security=tls") : QString(), name);
    case 4:
        return (i / 7) % 2 ? QStringLiteral("socks://%1@%2:%3#%4").arg(b64("user:pass"), host, port, name)
                           : QStringLiteral("socks://%1:%2#%3").arg(host, port, name);
    case 5:
        return QStringLiteral("%1://auth%2@%3:%4?sni=h.example&udpIdleTimeout=60#%5")
            .arg((i / 7) % 2 ? QStringLiteral("hy2") : QStringLiteral("hysteria2"), QString::number(i), host, port,
                 name);
    default:
        // Port hopping lists and salamander obfuscation, as providers write them.
        return QStringLiteral("%1://auth%2@%3:%4,61000-62000?security=tls&obfs=salamander&obfs-password=ob%2#%5")
            .arg((i / 7) % 2 ? QStringLiteral("hy2") : QStringLiteral("hysteria2"), QString::number(i), host, port,
                 name);
    }
}

// `count` links, one per line.
inline QString body(int count, int first = 0)
{
    QString text;
    // The end is excluded: body(3, 5) gives links 5, 6 and 7, and body(3, 8) carries on from
    // there.
    for (int i = first; i < first + count; ++i) {
        text += link(i);
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace sample
