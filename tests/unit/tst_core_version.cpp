// The core version the settings screen shows, from the first line the core prints for "version".

#include "engine/desktop_engine.h"

#include <QTest>

class TestCoreVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionFrom_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Xray") << "Xray 1.8.24 (Xray, Penetrates Everything.) 6c5b0a1 (go1.22.5 windows/amd64)"
                              << "1.8.24";
        // The carriage return stays when output with Windows line ends is split at the line feed;
        // it must not reach the shown text.
        QTest::newRow("Xray with a carriage return") << "Xray 25.1.30 (Xray) abc\r"
                                                     << "25.1.30";
        // The adapter's own words already contain "v2ray" before the real version, so the match
        // has to be the name followed by a number. Unlike the Xray rows, the name stays in the
        // result.
        QTest::newRow("the Linux adapter over v2ray")
            << "Linux core adapter on Debian's v2ray: V2Ray 4.34.0 (user) 20230518-074445 (go1.19.8 linux/amd64)"
            << "V2Ray 4.34.0";
        QTest::newRow("v2ray itself") << "V2Ray 5.12.1 (V2Fly, a community-driven edition of V2Ray.)"
                                      << "V2Ray 5.12.1";
        // The name occurs twice here but no number follows it, so the whole line is shown and the
        // user can read the reason.
        QTest::newRow("adapter without v2ray: the line") << "Linux core adapter for Debian's v2ray: v2ray not found"
                                                         << "Linux core adapter for Debian's v2ray: v2ray not found";
        QTest::newRow("something else: the line, trimmed") << "  sing-box version 1.9.0 "
                                                           << "sing-box version 1.9.0";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void versionFrom()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // Called on the class, so no engine object or running core is needed.
        QCOMPARE(DesktopEngine::versionFrom(line), shown);
    }
};

QTEST_GUILESS_MAIN(TestCoreVersion)
#include "tst_core_version.moc"
