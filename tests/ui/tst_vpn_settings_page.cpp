// The connection settings screen as a person uses it, in the real module over a store of its own
// that already holds settings with excluded apps: what it shows, the chips switching between the
// line of servers and the custom field, and each way of leaving storing what was changed, in the
// service and in the store file, with the excluded apps as they were.

#include "store/preference_store.h"
#include "store/storage_service.h"
#include "view_harness.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Written into the store before the module loads. No control on the screen edits this list, so it
// would be lost if leaving the page stored just what the page shows; the comparisons of the whole
// settings object would notice.
const QStringList blockedApps{QStringLiteral("chrome.exe"), QStringLiteral("Steam Client.exe")};

// The name of an entry in the preferences file: the common prefix followed by the key. Seeding the
// store and reading it back both go through here, so they cannot drift apart.
QString storeKey(const char *key)
{
    return QLatin1String(PreferenceStore::keyPrefix) + QLatin1String(key);
}

} // namespace

// The tests share one window, one service and one store, and each leaves its changes behind for
// the next. The first two expect the seeded values and so have to run before leavingStores; from
// there on a test reads the store at its start and works out what it expects from that.
class TestVpnSettingsPage : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    // The order of the members matters, as they are destroyed in reverse: the service bridge goes
    // before the engine that created it, and the engine before the temporary folder, which is
    // deleted along with its object.
    QQmlApplicationEngine _engine;
    // Neither this pointer nor the navigator is owned by the test.
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    std::unique_ptr<QObject> _service;

    // The first visible item of that name, searched along the visual tree (the chips come from a
    // repeater).
    QQuickItem *item(const QString &name, QQuickItem *within = nullptr) const
    {
        // A queue makes this a breadth-first search, so the match nearest the root wins. A null
        // within means the whole window and not an empty result, which is why switchOf checks its
        // card before searching inside it.
        QList<QQuickItem *> pending{within ? within : _window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *i = pending.takeFirst();
            // Skipping a hidden item skips everything below it too. A field that exists but is
            // hidden therefore counts as absent, and the checks that something is not shown rely
            // on this.
            if (!i || !i->isVisible())
                continue;
            if (i->objectName() == name)
                return i;
            pending += i->childItems();
        }
        return nullptr;
    }

    // Null while the page is closed or hidden, so it doubles as the test for whether the page is
    // open.
    QQuickItem *page() const { return item(QStringLiteral("vpnSettingsPage")); }

    // Scrolls the screen until the item is in view, as a person scrolls to the Save button.
    void reveal(QQuickItem *target)
    {
        // A target outside the scrolling area, such as one in the page's header, stays where it
        // is.
        QQuickItem *scroller = item(QStringLiteral("vpnSettingsScroll"), page());
        if (!scroller || !scroller->isAncestorOf(target))
            return;
        // The box is relative to the visible part of the scroller. With a viewport 600 high, a
        // bottom edge at 700 gives a shift of 700 - 600 + 16 = 116, and a top edge at -40 gives
        // -56; the 16 leaves a margin around the target.
        const QRectF box = target->mapRectToItem(scroller, QRectF(0, 0, target->width(), target->height()));
        double shift = 0;
        if (box.bottom() > scroller->height())
            shift = box.bottom() - scroller->height() + 16;
        else if (box.top() < 0)
            shift = box.top() - 16;
        // The furthest the content can scroll. Content shorter than the viewport would make this
        // negative, and std::clamp needs its upper limit to be no lower than its lower one.
        const double most = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        const double y = std::clamp(scroller->property("contentY").toDouble() + shift, 0.0, most);
        scroller->setProperty("contentY", y);
    }

    void click(QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        // A failed check in a helper returns from the helper alone; the test is marked as failed
        // but its caller carries on.
        QVERIFY(target);
        reveal(target);
        // A person clicks what the screen shows: let it lay out and draw what changed first.
        QSignalSpy drawn(_window, &QQuickWindow::frameSwapped);
        // Asks for a frame even if nothing is due to be redrawn. The spy is already listening, so
        // the frame cannot slip by before the wait begins.
        _window->update();
        QVERIFY(drawn.wait());
        // Worked out after the frame, since scrolling and layout may have moved the target.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        // The pointer travels to the target first, as a hand moves the mouse.
        QTest::mouseMove(_window, centre.toPoint());
        QTest::mouseClick(_window, button, {}, centre.toPoint());
    }

    QQuickItem *switchOf(const QString &card) const
    {
        // Several cards hold a switch of the same name, so the search is limited to the one card.
        // Null when the card is not visible.
        QQuickItem *c = item(card, page());
        return c ? item(QStringLiteral("settingSwitch"), c) : nullptr;
    }

    // Replaces a field's text by typing, as a person selects all and types over it.
    void type(const QString &field, const QString &text)
    {
        QQuickItem *input = item(QStringLiteral("fieldInput"), item(field, page()));
        QVERIFY2(input, qPrintable(field));
        // Clicking scrolls the field into view and gives it the focus; the keys below go to the
        // window, which passes them on to the focused item.
        click(input);
        QTRY_VERIFY(input->hasActiveFocus());
        // With an empty text the loop below does nothing, and this leaves the field cleared, which
        // is what the row with the empty custom list needs.
        QTest::keySequence(_window, QKeySequence::SelectAll);
        QTest::keyClick(_window, Qt::Key_Backspace);
        // Keys are sent as Latin-1 characters, so the texts in the data tables have to stay within
        // that set; toLatin1() gives 0 for anything else.
        for (const QChar c : text)
            QTest::keyClick(_window, c.toLatin1());
        QCOMPARE(input->property("text").toString(), text);
    }

    QString fieldText(const QString &field) const
    {
        QQuickItem *input = item(QStringLiteral("fieldInput"), item(field, page()));
        // A field that is not shown yields a marked text with its name, which cannot be mistaken
        // for an empty field and explains a failed comparison.
        return input ? input->property("text").toString() : QStringLiteral("<%1 not shown>").arg(field);
    }

    // The settings as the store file holds them.
    QJsonObject storedSettings() const
    {
        // Opened anew at every call, so a retrying comparison sees what was written in the
        // meantime. An unreadable file gives an empty object.
        QFile file(QDir(_store.path()).filePath(QString::fromLatin1(PreferenceStore::fileName)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
        // The settings are a JSON document kept as a string inside the JSON of the preferences
        // file, so they take a second parse.
        return QJsonDocument::fromJson(all.value(storeKey(StorageService::settingsKey)).toString().toUtf8()).object();
    }

    // The service's settings as the screens read them, by property name.
    QVariantMap serviceSettings() const
    {
        // The settings arrive as a value type inside a QVariant. Its properties are read through
        // the meta-object of that type; if there is none, the loop does not run and the map stays
        // empty.
        const QVariant settings = _service->property("settings");
        QVariantMap byName;
        const QMetaObject *meta = settings.metaType().metaObject();
        for (int i = 0; meta && i < meta->propertyCount(); ++i)
            byName.insert(QString::fromLatin1(meta->property(i).name()),
                          meta->property(i).readOnGadget(settings.constData()));
        return byName;
    }

    void openPage()
    {
        // Going home first gives every test a page built afresh from the stored settings, with
        // HomePage beneath it to return to.
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        // findChildren also finds hidden items, unlike item(). Waiting until the old page is
        // really gone keeps page() from picking up one that is still sliding out.
        QTRY_VERIFY(_window->findChildren<QQuickItem *>(QStringLiteral("vpnSettingsPage")).isEmpty());
        QMetaObject::invokeMethod(_navigator, "push", Q_ARG(QString, QStringLiteral("VpnSettingsPage")),
                                  Q_ARG(QVariantMap, {}));
        QTRY_VERIFY(page());
        // The opening slide is over: clicks land where the items are drawn.
        QTRY_COMPARE(page()->parentItem()->parentItem()->property("progress").toDouble(), 1.0);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, but not before initTestCase.
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_store.isValid());
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 1));
        // Settings an earlier run stored, with excluded apps that no control of the screen shows.
        QFile file(QDir(_store.path()).filePath(QString::fromLatin1(PreferenceStore::fileName)));
        // Opening for reading relies on the file being there once the store is set up. Its other
        // entries are kept, and just the settings are added.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject all = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        // The custom list is filled although the preset is google, so the test can tell that
        // choosing the custom chip brings back a stored list.
        const QJsonObject settings{{"proxyOnly", true},
                                   {"bypassLan", true},
                                   {"sniffing", false},
                                   {"autoUpdateSubs", false},
                                   {"dnsPreset", "google"},
                                   {"customDns", "9.9.9.9"},
                                   {"pingUrl", "https://probe.example/start"},
                                   {"blockedApps", QJsonArray::fromStringList(blockedApps)}};
        // Stored as a compact string and not as a nested object, the form in which
        // storedSettings() unpacks it.
        all.insert(storeKey(StorageService::settingsKey),
                   QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(all).toJson());
        file.close();

        // Loaded after the file is written and closed, so that the module starts from the seeded
        // settings.
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        // Typing and Escape go to the active window.
        _window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);

        // A small QML object that gives the test access to VpnService. It is created in the
        // window's own engine, so it reaches the same service as the screens, and its settings
        // property is a binding that follows every change.
        QQmlComponent bridge(&_engine);
        bridge.setData("import QtQml\nimport OrvikVpn\n"
                       "QtObject {\n"
                       "    property var settings: VpnService.settings\n"
                       "    property bool ready: false\n"
                       "    function start() { VpnService.init().then(r => ready = true) }\n"
                       "}\n",
                       QUrl());
        _service.reset(bridge.create());
        QVERIFY2(_service, qPrintable(bridge.errorString()));
        QVERIFY(QMetaObject::invokeMethod(_service.get(), "start"));
        // init() answers through a promise, so the test has to let the event loop run until ready
        // is set.
        QTRY_VERIFY_WITH_TIMEOUT(_service->property("ready").toBool(), 10000);
    }

    // The stored settings as the screen shows them; the run tree has no core.
    void showsTheStoredSettings()
    {
        openPage();
        QCOMPARE(switchOf(QStringLiteral("bypassLanCard"))->property("checked").toBool(), true);
        QCOMPARE(switchOf(QStringLiteral("sniffingCard"))->property("checked").toBool(), false);
        QCOMPARE(switchOf(QStringLiteral("autoUpdateCard"))->property("checked").toBool(), false);
        // Gathers every selected chip instead of checking google alone, so a second one selected
        // at the same time fails the comparison.
        QStringList selected;
        for (const char *chip : {"cloudflare", "google", "adguard", "quad9", "custom"}) {
            QQuickItem *c = item(QStringLiteral("dnsChip_") + QLatin1String(chip), page());
            QVERIFY2(c, chip);
            if (c->property("selected").toBool())
                selected << QLatin1String(chip);
        }
        QCOMPARE(selected, QStringList{QStringLiteral("google")});
        QCOMPARE(item(QStringLiteral("dnsServersLine"), page())->property("text").toString(),
                 QString::fromUtf8("8.8.8.8  •  8.8.4.4"));
        QVERIFY(!item(QStringLiteral("customDnsBox"), page()));
        QCOMPARE(fieldText(QStringLiteral("pingUrlField")), QStringLiteral("https://probe.example/start"));
        QCOMPARE(item(QStringLiteral("coreVersionText"), page())->property("text").toString(), QString::fromUtf8("—"));
        QCOMPARE(page()->property("title").toString(), QStringLiteral("VPN Settings"));
    }

    // Custom shows the field with the stored list at once; Google brings its two servers back.
    void chipsSwitchBetweenFieldAndServers()
    {
        // The chips are clicked but the page is not left, so the store still holds google for the
        // tests that follow.
        openPage();
        click(item(QStringLiteral("dnsChip_custom"), page()));
        QTRY_VERIFY(item(QStringLiteral("customDnsBox"), page()));
        QVERIFY(!item(QStringLiteral("dnsServersLine"), page()));
        QCOMPARE(fieldText(QStringLiteral("customDnsField")), QStringLiteral("9.9.9.9"));
        QVERIFY(item(QStringLiteral("dnsChip_custom"), page())->property("selected").toBool());

        click(item(QStringLiteral("dnsChip_google"), page()));
        QTRY_VERIFY(item(QStringLiteral("dnsServersLine"), page()));
        QCOMPARE(item(QStringLiteral("dnsServersLine"), page())->property("text").toString(),
                 QString::fromUtf8("8.8.8.8  •  8.8.4.4"));
        QVERIFY(!item(QStringLiteral("customDnsBox"), page()));
        // Nothing is stored while the screen is open.
        QCOMPARE(serviceSettings().value("dnsPreset").toString(), QStringLiteral("google"));
    }

    // Each row starts from what the row before stored. That is how a probe URL that is turned down
    // can be told apart: the URL of an earlier row has to be still there.
    void leavingStores_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("switchCard");
        QTest::addColumn<QString>("switchKey");
        QTest::addColumn<QString>("chip");
        // Typed into the custom field (Custom only); null: not touched.
        QTest::addColumn<QString>("customDns");
        // Null and empty differ here: null means the stored list stays as it was, empty means an
        // empty list is stored.
        QTest::addColumn<QString>("customStored");
        QTest::addColumn<QString>("pingUrl");
        // The probe URL stored; empty: the one stored before stays.
        QTest::addColumn<QString>("pingStored");
        // White space around the list is dropped, while the comma and space between the two
        // servers are kept.
        QTest::newRow("Save") << "save"
                              << "bypassLanCard"
                              << "bypassLan"
                              << "custom"
                              << " 9.9.9.9, 1.1.1.1 "
                              << "9.9.9.9, 1.1.1.1"
                              << "https://probe.example/a"
                              << "https://probe.example/a";
        QTest::newRow("back button, probe without scheme") << "back"
                                                           << "sniffingCard"
                                                           << "sniffing"
                                                           << "google" << QString() << QString() << "probe.example/b"
                                                           << "";
        // The literal "" makes an empty string that is not null, so the field is really cleared.
        // Custom stays the stored preset even with no server in its list.
        QTest::newRow("Escape, custom left empty") << "escape"
                                                   << "autoUpdateCard"
                                                   << "autoUpdateSubs"
                                                   << "custom"
                                                   << ""
                                                   << ""
                                                   << " http://probe.example/c "
                                                   << "http://probe.example/c";
        // The host begins with "http" but has no scheme, so a check of the first four letters
        // would wrongly accept it. The URL ending in /c stays stored.
        QTest::newRow("mouse back button, host beginning with http")
            << "mouseBack"
            << "bypassLanCard"
            << "bypassLan"
            << "quad9" << QString() << QString() << "httpbin.example/status/204"
            << "";
        // No button or key of the page is involved; the navigator removes it, and its edits must
        // be stored all the same.
        QTest::newRow("another screen takes its place")
            << "replaced"
            << "sniffingCard"
            << "sniffing"
            << "adguard" << QString() << QString() << "https://probe.example/d"
            << "https://probe.example/d";
    }
    void leavingStores()
    {
        QFETCH(QString, way);
        QFETCH(QString, switchCard);
        QFETCH(QString, switchKey);
        QFETCH(QString, chip);
        QFETCH(QString, customDns);
        QFETCH(QString, customStored);
        QFETCH(QString, pingUrl);
        QFETCH(QString, pingStored);

        const QJsonObject before = storedSettings();
        // An empty object would mean the file could not be read, and every expectation derived
        // from it would be wrong.
        QVERIFY(!before.isEmpty());
        openPage();
        click(switchOf(switchCard));
        // The switch is expected to be the opposite of what is stored. For bypassLan that means
        // true to false in the first row and back to true in the fourth.
        QTRY_COMPARE(switchOf(switchCard)->property("checked").toBool(), !before.value(switchKey).toBool());
        click(item(QStringLiteral("dnsChip_") + chip, page()));
        // A null text means the custom field is not part of this row. Otherwise the field has to
        // appear first, as it is shown just for the custom chip.
        if (!customDns.isNull()) {
            QTRY_VERIFY(item(QStringLiteral("customDnsBox"), page()));
            type(QStringLiteral("customDnsField"), customDns);
        }
        type(QStringLiteral("pingUrlField"), pingUrl);

        if (way == "save") {
            click(item(QStringLiteral("vpnSettingsSave"), page()));
        } else if (way == "back") {
            click(item(QStringLiteral("scaffoldBack"), page()));
        } else if (way == "escape") {
            // The focus is still in the probe field after typing, so this also shows that a
            // focused text field does not swallow the key.
            QTest::keyClick(_window, Qt::Key_Escape);
        } else if (way == "mouseBack") {
            // The button is pressed over a card in the middle of the page, so it has to work
            // wherever the pointer is and not just on a control.
            click(item(QStringLiteral("coreCard"), page()), Qt::BackButton);
        } else {
            QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                      Q_ARG(QVariantMap, {}));
        }
        // Every way of leaving ends at HomePage, because openPage() pushed the settings page on
        // top of it.
        QTRY_COMPARE(_navigator->property("currentScreen").toString(), QStringLiteral("HomePage"));
        QTRY_VERIFY(_window->findChildren<QQuickItem *>(QStringLiteral("vpnSettingsPage")).isEmpty());

        // Built from the earlier object with just the edited keys replaced. Comparing whole
        // objects also catches a key that was lost, added or changed by accident.
        QJsonObject expected = before;
        expected.insert(switchKey, !before.value(switchKey).toBool());
        expected.insert("dnsPreset", chip);
        if (!customStored.isNull())
            expected.insert("customDns", customStored);
        if (!pingStored.isEmpty())
            expected.insert("pingUrl", pingStored);
        // Everything else, the excluded apps too, as it was.
        QTRY_COMPARE(storedSettings(), expected);
        // The file and the service are checked separately, since a screen opened next reads the
        // service. The JSON values are turned into variants so that types as well as values are
        // compared.
        for (const char *key : {"bypassLan", "sniffing", "autoUpdateSubs", "dnsPreset", "customDns", "pingUrl"})
            QTRY_COMPARE(serviceSettings().value(QLatin1String(key)), expected.value(QLatin1String(key)).toVariant());
    }

    // Closing the window with the screen open stores its edits before the client ends. Last: the
    // window stays closed.
    void windowClosingStores()
    {
        const QJsonObject before = storedSettings();
        openPage();
        click(switchOf(QStringLiteral("bypassLanCard")));
        type(QStringLiteral("pingUrlField"), QStringLiteral("https://probe.example/closing"));
        // The page is still open here, with its edits not yet stored. The comparison below
        // retries, as the file may be written after close() has returned.
        _window->close();
        QJsonObject expected = before;
        expected.insert("bypassLan", !before.value("bypassLan").toBool());
        expected.insert("pingUrl", QStringLiteral("https://probe.example/closing"));
        QTRY_COMPARE(storedSettings(), expected);
    }

    void cleanupTestCase()
    {
        // The pointer is still null if the module did not load.
        if (_window) {
            _window->close();
            // close() returns false while the window refuses to close, so it is repeated until the
            // window agrees.
            QTRY_VERIFY(_window->close());
        }
    }
};

QTEST_MAIN(TestVpnSettingsPage)
#include "tst_vpn_settings_page.moc"
