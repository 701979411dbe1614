// The add-server sheet as a person uses it: opened through the navigator over the real module,
// rows tapped, links copied, typed and pasted, subscription URLs completed and imported from a
// local server; checked against what the sheet shows, the toast and the module's own service.

#include "local_http_server.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString linkA = QStringLiteral("vless://11111111-2222-3333-4444-555555555555@a.example:443?type=tcp#TokyoA");
const QString linkB = QStringLiteral("trojan://secret@b.example:443#OsakaB");
const QString linkC = QStringLiteral("trojan://secret@c.example:443#SeoulC");
const QString linkD = QStringLiteral("trojan://secret@d.example:443#BusanD");
const QString ready = QStringLiteral(u"Selected – just tap Connect");

LocalHttpServer::Response links(const QStringList &lines, std::chrono::milliseconds delay = 0ms)
{
    LocalHttpServer::Response response;
    response.body = lines.join(QLatin1Char('\n')).toUtf8();
    response.delay = delay;
    return response;
}

} // namespace

class TestAddConfigSheet : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    // Reads the module's service and clipboard from QML, where the sheet reads them.
    std::unique_ptr<QObject> _probe;
    LocalHttpServer _http;

    int listed() { return _probe->property("listed").toInt(); }
    QString selectedName() { return _probe->property("selectedName").toString(); }
    QString sheetName() { return _navigator->property("sheet").toString(); }
    int toastSerial() { return _navigator->property("toastSerial").toInt(); }
    QString toastTitle() { return _navigator->property("toastTitle").toString(); }
    QString toastSubtitle() { return _navigator->property("toastSubtitle").toString(); }

    void setClipboard(const QString &text)
    {
        QVERIFY(QMetaObject::invokeMethod(_probe.get(), "setClipboard", Q_ARG(QVariant, text)));
    }

    QQuickItem *sheet() { return _window->findChild<QQuickItem *>(QStringLiteral("addConfigSheet")); }
    QQuickItem *part(const char *name)
    {
        QQuickItem *s = sheet();
        return s ? s->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    }
    bool shown(const char *name)
    {
        QQuickItem *item = part(name);
        return item && item->isVisible();
    }
    QString errorLine()
    {
        return shown("addConfigError") ? part("addConfigError")->property("text").toString() : QString();
    }
    QString fieldText() { return part("addConfigField")->property("text").toString(); }

    // Opens the sheet as the screens do and waits until it has slid in.
    void open()
    {
        // The last sheet has gone (its closing slide ended), so the one found is the new one.
        QTRY_VERIFY(!sheet());
        QVERIFY(QMetaObject::invokeMethod(_navigator, "openSheet", Q_ARG(QString, QStringLiteral("AddConfigSheet")),
                                          Q_ARG(QVariantMap, {}), Q_ARG(QJSValue, QJSValue())));
        QTRY_VERIFY(sheet());
        auto *panel = _window->findChild<QQuickItem *>(QStringLiteral("sheetPanel"));
        QVERIFY(panel);
        QTRY_COMPARE(panel->y() + panel->height(), qreal(_window->height()));
        QVERIFY(shown("addConfigChoices"));
        QVERIFY(!shown("addConfigManual"));
        QVERIFY(!shown("addConfigProgress"));
        QVERIFY(!shown("addConfigError"));
    }

    void tap(const char *name)
    {
        QQuickItem *item = part(name);
        QVERIFY2(item && item->isVisible(), name);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Pictures to look at, when asked for.
    void keepShot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            _window->grabWindow().save(QDir(folder).filePath(QStringLiteral("add_config_%1.png").arg(name)));
    }

    // Types into the focused item, one key per character.
    void type(const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(_window, &press);
            QCoreApplication::sendEvent(_window, &release);
        }
    }

    // The sheet closed itself with this toast.
    void expectToast(int serialBefore, const QString &title, const QString &subtitle)
    {
        QTRY_COMPARE_WITH_TIMEOUT(sheetName(), QString(), 10000);
        QCOMPARE(toastSerial(), serialBefore + 1);
        QCOMPARE(toastTitle(), title);
        QCOMPARE(toastSubtitle(), subtitle);
    }

    // Waits until the service has answered everything asked of it before now.
    void drainService()
    {
        _probe->setProperty("drained", false);
        QVERIFY(QMetaObject::invokeMethod(_probe.get(), "drain"));
        QTRY_VERIFY_WITH_TIMEOUT(_probe->property("drained").toBool(), 10000);
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 2));
        _engine = std::make_unique<QQmlApplicationEngine>();
        _window = view_harness::loadMain(*_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        // Typing goes to the focused field of the active window.
        _window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);

        QQmlComponent component(_engine.get());
        component.setData("import QtQml\nimport OrvikVpn\n"
                          "QtObject {\n"
                          "    property int listed: VpnService.listedCount\n"
                          "    property string selectedName: VpnService.selectedServer.name ?? ''\n"
                          "    property bool ready: false\n"
                          "    property bool drained: false\n"
                          "    function start() { VpnService.init().then(r => ready = true) }\n"
                          "    function setClipboard(text) { Clipboard.setText(text) }\n"
                          "    function drain() { VpnService.removeConfig('none').then(r => drained = true) }\n"
                          "}\n",
                          QUrl());
        _probe.reset(component.create());
        QVERIFY2(_probe, qPrintable(component.errorString()));
        QVERIFY(QMetaObject::invokeMethod(_probe.get(), "start"));
        QTRY_VERIFY_WITH_TIMEOUT(_probe->property("ready").toBool(), 10000);
        // The first screen started the service already, and a second init returns at once: wait
        // for that start-up to bring the built-in free server before counting entries.
        QTRY_VERIFY_WITH_TIMEOUT(_probe->property("listed").toInt() >= 1, 10000);

        _http.route("/slow", links({QStringLiteral("trojan://secret@e.example:443#LateE")}, 1500ms));
    }

    void cleanupTestCase()
    {
        _window->close();
        QTRY_VERIFY(_window->close());
    }

    // A copied link, then the same link again once another server was selected: imported, then
    // selected again with the already-added toast.
    void clipboardImportsAndReselects()
    {
        const int before = listed();
        setClipboard(linkA);
        open();
        int serial = toastSerial();
        tap("addConfigClipboard");
        expectToast(serial, QStringLiteral("1 server(s) added"), QStringLiteral("TokyoA · ") + ready);
        QCOMPARE(listed(), before + 1);
        QCOMPARE(selectedName(), QStringLiteral("TokyoA"));

        // Another server typed into the field.
        open();
        tap("addConfigEnter");
        QTRY_VERIFY(shown("addConfigManual"));
        QVERIFY(!shown("addConfigChoices"));
        QVERIFY(part("addConfigField")->hasActiveFocus());
        type(linkB);
        QCOMPARE(fieldText(), linkB);
        keepShot(QStringLiteral("typed"));
        serial = toastSerial();
        tap("addConfigImport");
        expectToast(serial, QStringLiteral("1 server(s) added"), QStringLiteral("OsakaB · ") + ready);
        QCOMPARE(listed(), before + 2);
        QCOMPARE(selectedName(), QStringLiteral("OsakaB"));

        // The first link once more: nothing new, the known server is selected again.
        open();
        serial = toastSerial();
        tap("addConfigClipboard");
        expectToast(serial, QStringLiteral("Already added"), QStringLiteral("TokyoA · ") + ready);
        QCOMPARE(listed(), before + 2);
        QCOMPARE(selectedName(), QStringLiteral("TokyoA"));
    }

    void emptyClipboardShowsTheError_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("empty") << QString();
        QTest::newRow("white space") << QStringLiteral(" \n\t ");
    }

    void emptyClipboardShowsTheError()
    {
        QFETCH(QString, clipboard);
        setClipboard(clipboard);
        open();
        const int serial = toastSerial();
        const int before = listed();
        tap("addConfigClipboard");
        QTRY_COMPARE(errorLine(), QStringLiteral("Clipboard is empty"));
        QCOMPARE(sheetName(), QStringLiteral("AddConfigSheet"));
        QVERIFY(shown("addConfigChoices"));
        QCOMPARE(toastSerial(), serial);
        QCOMPARE(listed(), before);
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // Text without a link: the service's message in the error line, the sheet stays with the
    // field; the next import clears it.
    void noLinkShowsTheServiceMessage()
    {
        open();
        tap("addConfigEnter");
        type(QStringLiteral("hello there"));
        tap("addConfigImport");
        QTRY_COMPARE(errorLine(), QStringLiteral("No valid VPN link found"));
        QVERIFY(shown("addConfigManual"));
        QVERIFY(!shown("addConfigProgress"));
        QCOMPARE(sheetName(), QStringLiteral("AddConfigSheet"));
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // Two new links pasted into the field: one toast for both, naming the first.
    void pastedLinksImport()
    {
        const int before = listed();
        setClipboard(QStringLiteral("two servers:\n") + linkC + QLatin1Char('\n') + linkD);
        open();
        tap("addConfigEnter");
        QTRY_VERIFY(part("addConfigField")->hasActiveFocus());
        QTest::keySequence(_window, QKeySequence::Paste);
        QVERIFY(fieldText().contains(linkD));
        const int serial = toastSerial();
        tap("addConfigImport");
        expectToast(serial, QStringLiteral("2 server(s) added"), QStringLiteral("SeoulC · ") + ready);
        QCOMPARE(listed(), before + 2);
    }

    // Import with nothing (or only spaces) in the field does nothing; Cancel goes back to the
    // choices and keeps the text.
    void emptyFieldAndCancel()
    {
        open();
        tap("addConfigEnter");
        type(QStringLiteral("   "));
        tap("addConfigImport");
        QVERIFY(shown("addConfigManual"));
        QVERIFY(!shown("addConfigProgress"));
        QCOMPARE(part("addConfigProgress")->isVisible(), false);
        QCOMPARE(errorLine(), QString());
        QCOMPARE(sheet()->property("busy").toBool(), false);

        type(QStringLiteral("vless"));
        tap("addConfigCancel");
        QVERIFY(shown("addConfigChoices"));
        QVERIFY(!shown("addConfigManual"));
        QCOMPARE(sheetName(), QStringLiteral("AddConfigSheet"));
        tap("addConfigEnter");
        QCOMPARE(fieldText(), QStringLiteral("   vless"));
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // A paste of megabytes is not drawn: it is imported at once, as from the clipboard row, and
    // the field stays as it was. Text over the import limit is refused with one message.
    void largePasteImportsAtOnce()
    {
        QString words;
        while (words.size() < 2 * 1024 * 1024)
            words += QStringLiteral("lorem ipsum dolor sit amet consectetur adipiscing elit\n");
        setClipboard(words);
        open();
        tap("addConfigEnter");
        QTRY_VERIFY(part("addConfigField")->hasActiveFocus());
        QTest::keySequence(_window, QKeySequence::Paste);
        QTRY_COMPARE_WITH_TIMEOUT(errorLine(), QStringLiteral("No valid VPN link found"), 10000);
        QCOMPARE(fieldText(), QString());
        QVERIFY(shown("addConfigManual"));

        words += QString(15 * 1024 * 1024, QLatin1Char('x'));
        setClipboard(words);
        QTest::keySequence(_window, QKeySequence::Paste);
        QTRY_COMPARE(errorLine(), QStringLiteral("Too large to import: the limit is 16 MiB"));
        QCOMPARE(fieldText(), QString());
        setClipboard(QString());
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // A whole address pasted after the subscription pre-fill takes its place.
    void pastedAddressReplacesThePrefill()
    {
        setClipboard(QStringLiteral("http://sub.example/list"));
        open();
        tap("addConfigSubscription");
        QTRY_VERIFY(part("addConfigField")->hasActiveFocus());
        QTest::keySequence(_window, QKeySequence::Paste);
        QTRY_COMPARE(fieldText(), QStringLiteral("http://sub.example/list"));
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // "Add subscription URL" puts "https://" in the field, ready to be completed.
    void subscriptionRowPrefills()
    {
        open();
        tap("addConfigEnter");
        type(QStringLiteral("old text"));
        tap("addConfigCancel");
        tap("addConfigSubscription");
        QVERIFY(shown("addConfigManual"));
        QCOMPARE(fieldText(), QStringLiteral("https://"));
        QVERIFY(part("addConfigField")->hasActiveFocus());
        // The cursor stands after the prefill: typing completes the address.
        type(QStringLiteral("sub.example/x"));
        QCOMPARE(fieldText(), QStringLiteral("https://sub.example/x"));
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // A subscription from the local server: progress while it downloads, then its servers.
    void subscriptionImports()
    {
        // The subscription's links were imported above as single links: a fresh pair.
        _http.route("/fresh", links({QStringLiteral("trojan://secret@f.example:443#KyotoF"),
                                     QStringLiteral("trojan://secret@g.example:443#NaraG")},
                                    400ms));
        const int before = listed();
        open();
        tap("addConfigSubscription");
        QTest::keySequence(_window, QKeySequence::SelectAll);
        type(_http.url(QStringLiteral("/fresh")));
        const int serial = toastSerial();
        tap("addConfigImport");
        QVERIFY(shown("addConfigProgress"));
        QVERIFY(!shown("addConfigManual"));
        expectToast(serial, QStringLiteral("2 server(s) added"), QStringLiteral("KyotoF · ") + ready);
        QCOMPARE(listed(), before + 2);
        QCOMPARE(selectedName(), QStringLiteral("KyotoF"));
    }

    // A subscription that answers 404: the error line, back to the field, nothing added.
    void failingSubscriptionShowsTheError()
    {
        const int before = listed();
        open();
        tap("addConfigSubscription");
        QTest::keySequence(_window, QKeySequence::SelectAll);
        type(_http.url(QStringLiteral("/missing")));
        const int serial = toastSerial();
        tap("addConfigImport");
        QTRY_COMPARE_WITH_TIMEOUT(errorLine(), QStringLiteral("HTTP 404"), 10000);
        keepShot(QStringLiteral("http_error"));
        QVERIFY(shown("addConfigManual"));
        QVERIFY(!shown("addConfigProgress"));
        QCOMPARE(sheetName(), QStringLiteral("AddConfigSheet"));
        QCOMPARE(toastSerial(), serial);
        QCOMPARE(listed(), before);

        // A new import clears the old error while it runs.
        tap("addConfigImport");
        QVERIFY(shown("addConfigProgress"));
        QCOMPARE(errorLine(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(errorLine(), QStringLiteral("HTTP 404"), 10000);
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
    }

    // Dismissed (a tap on the barrier) while a slow subscription downloads: the service still
    // finishes, the sheet shows nothing and nothing fails.
    void closingWhileImporting()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|ReferenceError|Cannot read")));
        const int before = listed();
        open();
        tap("addConfigSubscription");
        QTest::keySequence(_window, QKeySequence::SelectAll);
        type(_http.url(QStringLiteral("/slow")));
        const int serial = toastSerial();
        tap("addConfigImport");
        QVERIFY(shown("addConfigProgress"));
        // On the barrier, below where a toast shows.
        QTest::mouseClick(_window, Qt::LeftButton, {}, QPoint(_window->width() / 2, _window->height() / 4));
        QCOMPARE(sheetName(), QString());
        QTRY_VERIFY(!sheet());

        QTRY_COMPARE_WITH_TIMEOUT(listed(), before + 1, 10000);
        drainService();
        QCOMPARE(selectedName(), QStringLiteral("LateE"));
        QCOMPARE(toastSerial(), serial);
        QCOMPARE(sheetName(), QString());
    }
};

QTEST_MAIN(TestAddConfigSheet)
#include "tst_add_config_sheet.moc"
