// The Windows proxy backend against the fake reg/powershell.exe/taskkill: exact command lines, the
// backup file, and the registry after a connect and a disconnect.

#include "fake_windows_tools.h"
#include "platform/core_killer.h"
#include "platform/windows_system_proxy.h"
#include "test_files.h"
#include "test_store.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Values = FakeWindowsTools::Values;
using Value = FakeWindowsTools::Value;

// Qt Test keeps column values by meta type, so Values needs this before addColumn and QFETCH can
// use it. It stands outside the anonymous namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Values)

namespace {

// Read at run time: a static copy could be made before the library's own constant exists.
const QString &regKey()
{
    return WindowsSystemProxy::key;
}
// The 172 patterns together cover 172.16 to 172.31, with 172.2* taking in 172.20 to 172.29 at
// once. The text is compared exactly, so order and separators count; <local> stands for host names
// without a dot.
const QString lanList = QStringLiteral(
    "localhost;127.*;10.*;172.16.*;172.17.*;172.18.*;172.19.*;172.2*;172.30.*;172.31.*;192.168.*;<local>");

// The registry as a connect must leave it. There is no AutoConfigURL, since enable() deletes it,
// and the DWORD reads back as "0x1" although it is written as "1".
Values connectedValues(const QString &override)
{
    return {{QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("127.0.0.1:10809")}},
            {QStringLiteral("ProxyOverride"), {QStringLiteral("REG_SZ"), override}},
            {QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x1")}}};
}

} // namespace

// A slot ending in _data supplies rows to the slot of the same name, which runs once per row. Each
// run has its own fake tools and temporary folder, so neither registry nor backup carries over.
class TestWindowsSystemProxy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectAndRestore_data();
    void connectAndRestore();
    void enableRunsTheExactCommandLines();
    void secondEnableKeepsTheFirstBackup();
    void restoreFailures_data();
    void restoreFailures();
    void restoreIfStaleOnlyActsOnABackup();
    void parseQueryOutput_data();
    void parseQueryOutput();
    void taskkillFiltersByImageName();
};

void TestWindowsSystemProxy::connectAndRestore_data()
{
    // The names must match those in QFETCH. "before" is the registry ahead of the connect and
    // "backup" the exact bytes of the file written then; "afterRestore" is separate because it can
    // differ from "before".
    QTest::addColumn<Values>("before");
    QTest::addColumn<bool>("bypassLan");
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<Values>("afterRestore");

    // A null in the backup means the value did not exist, and restoring it deletes the value.
    // ProxyEnable is the exception: it is written as 0, so the registry does not end up empty as
    // it began.
    QTest::newRow("nothing configured: removed again, proxy switched off")
        << Values{} << true
        << QByteArray(R"({"ProxyEnable":null,"ProxyServer":null,"ProxyOverride":null,"AutoConfigURL":null})")
        << Values{{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x0")}}};

    const Values corporate{
        {QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x1")}},
        {QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("proxy.corp.example:8080")}},
        {QStringLiteral("ProxyOverride"), {QStringLiteral("REG_SZ"), QStringLiteral("*.corp.example;<local>")}}};
    // The backup is compact JSON compared byte for byte, so its keys must stay in the order
    // ProxyEnable, ProxyServer, ProxyOverride, AutoConfigURL. With bypassLan false, the override
    // while connected is just "<local>".
    QTest::newRow("user's own proxy comes back, 0x1 written as 1")
        << corporate << false
        << QByteArray(R"({"ProxyEnable":{"type":"REG_DWORD","value":"0x1"},)"
                      R"("ProxyServer":{"type":"REG_SZ","value":"proxy.corp.example:8080"},)"
                      R"("ProxyOverride":{"type":"REG_SZ","value":"*.corp.example;<local>"},"AutoConfigURL":null})")
        << corporate;

    // Two things are easy to lose here: the REG_EXPAND_SZ type, which must not come back as
    // REG_SZ, and the empty ProxyOverride, which is saved as "" and not as null, or the restore
    // would delete it.
    const Values pac{{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x0")}},
                     {QStringLiteral("AutoConfigURL"),
                      {QStringLiteral("REG_EXPAND_SZ"), QStringLiteral("http://wpad.example/p.pac")}},
                     {QStringLiteral("ProxyOverride"), {QStringLiteral("REG_SZ"), QString()}}};
    QTest::newRow("auto-config URL removed while connected, back with its type; empty value kept")
        << pac << true
        << QByteArray(R"({"ProxyEnable":{"type":"REG_DWORD","value":"0x0"},"ProxyServer":null,)"
                      R"("ProxyOverride":{"type":"REG_SZ","value":""},)"
                      R"("AutoConfigURL":{"type":"REG_EXPAND_SZ","value":"http://wpad.example/p.pac"}})")
        << pac;
}

void TestWindowsSystemProxy::connectAndRestore()
{
    QFETCH(Values, before);
    QFETCH(bool, bypassLan);
    QFETCH(QByteArray, backup);
    QFETCH(Values, afterRestore);

    FakeWindowsTools tools;
    QTemporaryDir data;
    tools.setInternetSettings(before);
    WindowsSystemProxy proxy;

    // Of the two ports only the first, 10809, ends up in ProxyServer.
    runTask(proxy.enable(data.path(), 10809, 10808, bypassLan));
    // The file holds the values from before the connect, so enable() must read the registry before
    // its first write.
    QCOMPARE(readFile(data.filePath(QStringLiteral("proxy_backup.json"))), backup);
    QCOMPARE(tools.internetSettings(), connectedValues(bypassLan ? lanList : QStringLiteral("<local>")));

    // Drops the calls made by enable(), so the positions checked below count from the start of the
    // restore.
    tools.clearCalls();
    runTask(proxy.restore(data.path()));
    QCOMPARE(tools.internetSettings(), afterRestore);
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("proxy_backup.json"))));
    // ProxyEnable goes last, so the proxy is only switched back on once its server is in place.
    const QStringList order = tools.callLines();
    // Four registry changes, one for each saved value, and then a single PowerShell run. Positions
    // 1 and 2 are left unchecked.
    QCOMPARE(order.size(), 5);
    QVERIFY(order[0].startsWith(QStringLiteral("reg ")) && order[0].contains(QStringLiteral("/v ProxyServer ")));
    QVERIFY(order[3].contains(QStringLiteral("/v ProxyEnable ")));
    QVERIFY(order[4].startsWith(QStringLiteral("powershell.exe ")));
    // The backup holds the DWORD as hex text while reg add is given a decimal number: "0x1" loses
    // its first two characters, is parsed in base 16 and becomes "1". Rows without ProxyEnable
    // have nothing to convert and skip this.
    if (before.contains(QStringLiteral("ProxyEnable")))
        QCOMPARE(tools.calls(QStringLiteral("reg"))[3],
                 (QStringList{QStringLiteral("add"), regKey(), QStringLiteral("/v"), QStringLiteral("ProxyEnable"),
                              QStringLiteral("/t"), QStringLiteral("REG_DWORD"), QStringLiteral("/d"),
                              QString::number(before[QStringLiteral("ProxyEnable")].data.mid(2).toInt(nullptr, 16)),
                              QStringLiteral("/f")}));
}

void TestWindowsSystemProxy::enableRunsTheExactCommandLines()
{
    FakeWindowsTools tools;
    QTemporaryDir data;
    WindowsSystemProxy proxy;
    runTask(proxy.enable(data.path(), 10809, 10808, true));

    const QString v = QStringLiteral("/v");
    QList<QStringList> expectedReg;
    // All four queries come before the first add; a query after it would put our own proxy into
    // the backup.
    for (const char *name : {"ProxyEnable", "ProxyServer", "ProxyOverride", "AutoConfigURL"})
        expectedReg.append({QStringLiteral("query"), regKey(), v, QString::fromLatin1(name)});
    expectedReg.append({QStringLiteral("add"), regKey(), v, QStringLiteral("ProxyServer"), QStringLiteral("/t"),
                        QStringLiteral("REG_SZ"), QStringLiteral("/d"), QStringLiteral("127.0.0.1:10809"),
                        QStringLiteral("/f")});
    expectedReg.append({QStringLiteral("add"), regKey(), v, QStringLiteral("ProxyOverride"), QStringLiteral("/t"),
                        QStringLiteral("REG_SZ"), QStringLiteral("/d"), lanList, QStringLiteral("/f")});
    // ProxyEnable follows the server and the override, so the proxy is not switched on while it
    // still points at an old address.
    expectedReg.append({QStringLiteral("add"), regKey(), v, QStringLiteral("ProxyEnable"), QStringLiteral("/t"),
                        QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QStringLiteral("1"), QStringLiteral("/f")});
    // The delete is expected even though this test never set an auto-config URL.
    expectedReg.append({QStringLiteral("delete"), regKey(), v, QStringLiteral("AutoConfigURL"), QStringLiteral("/f")});
    // Comparing the whole list checks the order as well and rules out extra reg calls.
    QCOMPARE(tools.calls(QStringLiteral("reg")), expectedReg);

    const QList<QStringList> shells = tools.calls(QStringLiteral("powershell.exe"));
    // One PowerShell run, after all the registry work, has to carry both notifications.
    QCOMPARE(shells.size(), 1);
    const QStringList &shell = shells.first();
    QCOMPARE(shell.mid(0, 5),
             (QStringList{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                          QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"), QStringLiteral("-Command")}));
    QCOMPARE(shell.size(), 6);
    // The whole script is one argument after -Command, with its four statements separated by line
    // feeds.
    const QStringList script = shell[5].split(QLatin1Char('\n'));
    QCOMPARE(script.size(), 4);
    QVERIFY(script[0].contains(QStringLiteral("wininet.dll")) &&
            script[0].contains(QStringLiteral("InternetSetOption")));
    // The name W and namespace N given here are what [N.W] in the next two statements refers to,
    // so they must change together.
    QVERIFY(script[1].contains(QStringLiteral("Add-Type -MemberDefinition")) &&
            script[1].contains(QStringLiteral("-Name W -Namespace N")));
    // Option 39 is sent before option 37; the fixed script positions pin that order.
    QVERIFY(script[2].contains(QStringLiteral("[N.W]::InternetSetOption([IntPtr]::Zero, 39, [IntPtr]::Zero, 0)")));
    QVERIFY(script[3].contains(QStringLiteral("[N.W]::InternetSetOption([IntPtr]::Zero, 37, [IntPtr]::Zero, 0)")));
}

void TestWindowsSystemProxy::secondEnableKeepsTheFirstBackup()
{
    FakeWindowsTools tools;
    QTemporaryDir data;
    // There is no ProxyOverride here, so the final restore must also delete the one that the
    // connects added.
    const Values own{{QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("own:3128")}},
                     {QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x1")}}};
    tools.setInternetSettings(own);
    WindowsSystemProxy proxy;
    runTask(proxy.enable(data.path(), 10809, 10808, false));
    const QByteArray first = readFile(data.filePath(QStringLiteral("proxy_backup.json")));
    // Connected twice without a restore: the backup must not capture our own values.
    runTask(proxy.enable(data.path(), 10809, 10808, true));
    QCOMPARE(readFile(data.filePath(QStringLiteral("proxy_backup.json"))), first);
    runTask(proxy.restore(data.path()));
    QCOMPARE(tools.internetSettings(), own);
}

void TestWindowsSystemProxy::restoreFailures_data()
{
    QTest::addColumn<QByteArray>("backup");
    QTest::addColumn<Values>("afterRestore");

    // In the first two rows the backup cannot be used at all, so the registry must stay exactly as
    // it was while connected. "[1,2]" parses as JSON but has no named values to restore.
    QTest::newRow("not JSON") << QByteArray("{\"ProxyEnable\":") << connectedValues(QStringLiteral("<local>"));
    QTest::newRow("not an object") << QByteArray("[1,2]") << connectedValues(QStringLiteral("<local>"));
    // Values before ProxyEnable are restored; the broken DWORD stops the restore and keeps the file.
    QTest::newRow("DWORD 0x with nothing after it")
        << QByteArray(
               R"({"ProxyEnable":{"type":"REG_DWORD","value":"0x"},"ProxyServer":{"type":"REG_SZ","value":"a:1"},)"
               R"("ProxyOverride":null,"AutoConfigURL":null})")
        << Values{{QStringLiteral("ProxyServer"), {QStringLiteral("REG_SZ"), QStringLiteral("a:1")}},
                  {QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x1")}}};
}

void TestWindowsSystemProxy::restoreFailures()
{
    QFETCH(QByteArray, backup);
    QFETCH(Values, afterRestore);

    FakeWindowsTools tools;
    QTemporaryDir data;
    // Starts from the connected state without calling enable(), so the test can put any content in
    // the backup file.
    tools.setInternetSettings(connectedValues(QStringLiteral("<local>")));
    const QString file = data.filePath(QStringLiteral("proxy_backup.json"));
    writeFile(file, backup);

    WindowsSystemProxy proxy;
    // The ".+" demands some reason after the colon, so a warning with an empty one fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Proxy restore failed: .+")));
    runTask(proxy.restore(data.path()));
    // In the DWORD row, ProxyServer becomes a:1 and the null ProxyOverride is deleted; then "0x"
    // gives no number, so ProxyEnable keeps the 0x1 from the connect.
    QCOMPARE(tools.internetSettings(), afterRestore);
    QCOMPARE(readFile(file), backup); // kept for the next attempt
    // The notification belongs to a completed restore, so a failed one must not start PowerShell.
    QVERIFY(tools.calls(QStringLiteral("powershell.exe")).isEmpty());
}

void TestWindowsSystemProxy::restoreIfStaleOnlyActsOnABackup()
{
    FakeWindowsTools tools;
    QTemporaryDir data;
    WindowsSystemProxy proxy;
    runTask(proxy.restoreIfStale(data.path()));
    // Without a backup file no tool may run at all, not even a query, so an ordinary start leaves
    // the user's proxy alone.
    QVERIFY(tools.callLines().isEmpty());

    // A backup left by a client that crashed while connected.
    tools.setInternetSettings(connectedValues(lanList));
    writeFile(
        data.filePath(QStringLiteral("proxy_backup.json")),
        R"({"ProxyEnable":{"type":"REG_DWORD","value":"0x0"},"ProxyServer":null,"ProxyOverride":null,"AutoConfigURL":null})");
    // This proxy object never called enable(): the file alone must be enough to restore from, as
    // it is in a new process after a crash.
    runTask(proxy.restoreIfStale(data.path()));
    // Server and override were null in the backup and are deleted, which leaves only ProxyEnable,
    // set back to 0.
    QCOMPARE(tools.internetSettings(),
             (Values{{QStringLiteral("ProxyEnable"), {QStringLiteral("REG_DWORD"), QStringLiteral("0x0")}}}));
    // Once the file is gone, a later start no longer takes the settings for stale.
    QVERIFY(!QFile::exists(data.filePath(QStringLiteral("proxy_backup.json"))));
}

void TestWindowsSystemProxy::parseQueryOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");

    // The shape of reg query output: a blank line, the key, then indented lines of name, type and
    // data set apart by spaces, with Windows line ends. The key line must not be taken for a
    // value.
    const QString head =
        QStringLiteral("\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\r\n");
    QTest::newRow("dword with Windows line ends")
        << head + QStringLiteral("    ProxyEnable    REG_DWORD    0x1\r\n\r\n") << "ProxyEnable" << true << "REG_DWORD"
        << "0x1";
    QTest::newRow("value with spaces") << head + QStringLiteral("    AutoConfigURL    REG_SZ    http://a b/c  \r\n")
                                       << "AutoConfigURL" << true << "REG_SZ"
                                       << "http://a b/c";
    // An empty value counts as found. Reporting it as missing would put null in the backup, and
    // the restore would then delete the value.
    QTest::newRow("empty value") << head + QStringLiteral("    ProxyOverride    REG_SZ    \r\n") << "ProxyOverride"
                                 << true << "REG_SZ"
                                 << "";
    // The full name has to match: a test for the beginning alone would take ProxyServerOld for
    // ProxyServer.
    QTest::newRow("a longer name is another value")
        << head + QStringLiteral("    ProxyServerOld    REG_SZ    x\r\n") << "ProxyServer" << false << ""
        << "";
    QTest::newRow("name compared with its case")
        << head + QStringLiteral("    proxyserver    REG_SZ    x\r\n") << "ProxyServer" << false << ""
        << "";
    QTest::newRow("nothing") << QString() << "ProxyServer" << false << ""
                             << "";
}

void TestWindowsSystemProxy::parseQueryOutput()
{
    QFETCH(QString, output);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, type);
    QFETCH(QString, value);
    const auto parsed = WindowsSystemProxy::parseQueryOutput(output, name);
    QCOMPARE(parsed.has_value(), found);
    // Rows that expect nothing leave type and value empty, and those columns are not compared.
    if (found)
        QCOMPARE(*parsed, (WindowsSystemProxy::RegValue{type, value}));
}

void TestWindowsSystemProxy::taskkillFiltersByImageName()
{
    FakeWindowsTools tools;
    // A process id can be reused after the core has exited. With the image name as a filter,
    // taskkill ends process 4242 only if it is still xray.exe.
    runTask(CoreKiller::taskkill(4242, QStringLiteral("xray.exe")));
    QCOMPARE(tools.calls(QStringLiteral("taskkill")),
             (QList<QStringList>{{QStringLiteral("/PID"), QStringLiteral("4242"), QStringLiteral("/FI"),
                                  QStringLiteral("IMAGENAME eq xray.exe"), QStringLiteral("/F")}}));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestWindowsSystemProxy)
#include "tst_windows_system_proxy.moc"
