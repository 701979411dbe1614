// Protocol labels and their colours.

#include "core/protocol_colors.h"

#include <QTest>

// Looks up the colour of each known protocol label and checks that everything else gets one
// neutral grey. The match is exact: case, spaces and longer names that merely begin with a known
// label all count as unknown.
class TestProtocolColors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void protocolColor_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<quint32>("color");
        QTest::newRow("VLESS") << "VLESS" << quint32(0xFF8B7CFF);
        QTest::newRow("VMESS") << "VMESS" << quint32(0xFF2F8CFF);
        QTest::newRow("TROJAN") << "TROJAN" << quint32(0xFFF26B6B);
        QTest::newRow("SS") << "SS" << quint32(0xFF30D18A);
        QTest::newRow("HY2") << "HY2" << quint32(0xFFF5A142);
        // Two labels with one colour, so a change to one has to be made to the other.
        QTest::newRow("HYSTERIA") << "HYSTERIA" << quint32(0xFFF5A142);
        QTest::newRow("SOCKS is neutral") << "SOCKS" << quint32(0xFF9E9E9E);
        QTest::newRow("UNKNOWN is neutral") << "UNKNOWN" << quint32(0xFF9E9E9E);
        QTest::newRow("lower case is not a match") << "vless" << quint32(0xFF9E9E9E);
        // SSR begins with SS, so a lookup by prefix would wrongly give it the SS colour.
        QTest::newRow("no prefix match") << "SSR" << quint32(0xFF9E9E9E);
        QTest::newRow("no trimming") << " VLESS" << quint32(0xFF9E9E9E);
        QTest::newRow("empty") << "" << quint32(0xFF9E9E9E);
    }
    void protocolColor()
    {
        QFETCH(QString, label);
        QFETCH(quint32, color);
        QCOMPARE(ProtocolColors::protocolColor(label), color);
    }
};

QTEST_GUILESS_MAIN(TestProtocolColors)
#include "tst_protocol_colors.moc"
