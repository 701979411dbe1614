// Renders every screen of the client (the navigator's table) in both languages and both themes at
// the phone-like and the desktop size, offscreen, to PNG files, and checks the pictures.
//
// tst_screens                                  renders into ORVIK_SCREENSHOT_DIR (or a temporary
//                                              folder) and checks the files, one child per
//                                              language and theme
// tst_screens --render <lang> <theme> <folder> renders one language and theme (the child)
// tst_screens --render <lang> <theme> <folder> consent
//                                              renders the splash screen's consent panel, as a
//                                              first start shows it (the child)
// tst_screens --render <lang> <theme> <folder> servers
//                                              renders the servers screen in its states: empty,
//                                              listed, a search, a test run, a subscription
//                                              refreshing, a server's sheet, the rename dialog

#include "core/app_config.h"
#include "free_ports.h"
#include "local_http_server.h"
#include "renderer.h"
#include "ui/view/navigator.h"
#include "ui/view/orvik_palette.h"
#include "view_harness.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using view_harness::renderLanguages;
using view_harness::renderThemes;

namespace {

const QList<QSize> sizes = {{420, 760}, {1280, 720}};

// Sheets shown once more in states of their own, as screen "<sheet>-<state>" with these properties.
struct SheetState
{
    const char *sheet;
    const char *state;
    QVariantMap properties;
};

QList<SheetState> sheetStates()
{
    return {
        {"AddConfigSheet", "manual", {{"manual", true}}},
        // The error line in the language shown, under the choices.
        {"AddConfigSheet", "error", {{"error", qtTrId("clipboardEmpty")}}},
        {"AddConfigSheet", "importing", {{"busy", true}}},
        // The menu's two choices, as the menu opens them: the options are the module's own, by the
        // name of MenuScreenRules' list (see menuChoices()).
        {"ChoiceSheet", "theme", {{"title", qtTrId("theme")}, {"current", 2}, {"options", "themeOptions"}}},
        {"ChoiceSheet",
         "language",
         {{"title", qtTrId("language")},
          {"current", qtTrId("language") == "Language" ? "en" : "my"},
          {"options", "languageOptions"}}},
        {"AddConfigSheet", "qrError", {{"error", qtTrId("qrNoCode")}}},
        {"QrCodeSheet",
         "link",
         {{"text", QStringLiteral("vless://b831381d-6324-4d53-ad4f-8cda48b30811@tokyo.example:443?type=ws&path=%2Fws"
                                  "&security=tls&sni=tokyo.example&fp=chrome#Tokyo%201")},
          {"title", QStringLiteral(u"Tokyo 1 · မြန်မာ")}}},
        {"QrCodeSheet", "tooLong", {{"text", QString(3000, QLatin1Char('a'))}, {"title", QStringLiteral("Tokyo 1")}}},
    };
}

// Pages shown once more with properties, as screen "<page>-<state>".
QList<SheetState> pageStates()
{
    return {
        {"LicenseTextPage", "qt", {{"licenseId", "qt-base"}}},
    };
}

QString stateName(const SheetState &s)
{
    return QLatin1String(s.sheet) + QLatin1Char('-') + QLatin1String(s.state);
}

QString fileName(const QString &screen, const QString &language, const QString &theme, QSize size)
{
    return QStringLiteral("%1-%2-%3-%4x%5.png").arg(screen, language, theme).arg(size.width()).arg(size.height());
}

// The splash screen once its consent panel is up, at every size.
void renderConsent(view_harness::RenderWindow &view, const QDir &out, const QString &language, const QString &theme)
{
    QQuickWindow *window = view.window();
    QObject *navigator = view.navigator();
    for (const QSize size : sizes) {
        window->resize(size);
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("SplashPage")),
                                  Q_ARG(QVariantMap, {}));
        const bool shown = QTest::qWaitFor(
            [&] {
                const QList<QQuickItem *> pages = window->findChildren<QQuickItem *>(QStringLiteral("splashPage"));
                return !pages.isEmpty() && pages.last()->property("showConsent").toBool();
            },
            20000);
        if (!shown) {
            view.fail(QStringLiteral("the consent panel did not show"));
            continue;
        }
        view.expect(view_harness::waitForStill(window), QStringLiteral("the consent panel never came to rest"));
        // The consent line stays readable and inside the window: shrunk a little at most, else
        // wrapped.
        const QList<QQuickItem *> lines = window->findChildren<QQuickItem *>(QStringLiteral("splashConsentLine"));
        if (!lines.isEmpty()) {
            QQuickItem *line = lines.last();
            const QRectF box = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
            view.expect(line->scale() >= 0.85 && box.left() >= 0 && box.right() <= size.width(),
                        QStringLiteral("the consent line is too small or cut off"));
        }
        view.save(out.filePath(fileName(QStringLiteral("SplashPage_consent"), language, theme, size)));
    }
}

// The servers screen's states, as "ServersPage_<state>".
const QStringList serverStates = {"empty", "list", "search", "testing", "refreshing", "actions", "rename"};

// Visible items by name through the item tree (rows made by loaders are not QObject children).
void collectShown(QQuickItem *from, const QString &name, QList<QQuickItem *> &out)
{
    for (QQuickItem *child : from->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            out.append(child);
        collectShown(child, name, out);
    }
}

QQuickItem *shownItem(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> out;
    collectShown(window->contentItem(), name, out);
    return out.isEmpty() ? nullptr : out.first();
}

// The servers screen over servers on this machine: one port answers, closed ports fail at once,
// and a port with a full queue keeps its probe waiting, so that a run stays under way.
int renderServers(view_harness::RenderWindow &view, const QDir &out, const QString &language, const QString &theme)
{
    QQmlApplicationEngine &engine = view.engine();
    QQuickWindow *window = view.window();
    QObject *navigator = view.navigator();
    QTcpServer answering;
    QTcpServer waiting;
    waiting.setListenBacklogSize(0);
    QTcpSocket filler;
    if (!answering.listen(QHostAddress::LocalHost) || !waiting.listen(QHostAddress::LocalHost))
        return 1;
    // The server object takes no connection: the filler stays in the system's queue and fills it.
    waiting.pauseAccepting();
    filler.connectToHost(QHostAddress::LocalHost, waiting.serverPort());
    if (!filler.waitForConnected(2000))
        return 1;
    const quint16 closed = freePort();
    const auto link = [](int i, quint16 port, const QString &name, const QString &user = {}) {
        const QString id =
            user.isEmpty() ? QStringLiteral("b831381d-6324-4d53-ad4f-%1").arg(i, 12, 10, QLatin1Char('0')) : user;
        return QStringLiteral("vless://%1@127.0.0.1:%2?type=tcp&security=none#%3")
            .arg(id)
            .arg(port)
            .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
    };
    const QStringList planLinks = {
        link(1, answering.serverPort(), QStringLiteral("\U0001F1EF\U0001F1F5 Tokyo 01")),
        link(2, closed, QStringLiteral("\U0001F1F8\U0001F1EC Singapore 02")),
        link(3, waiting.serverPort(), QStringLiteral("\U0001F1E9\U0001F1EA Frankfurt 03")),
        link(4, answering.serverPort(), QStringLiteral("\U0001F1FA\U0001F1F8 Los Angeles 04")),
    };
    LocalHttpServer http;
    LocalHttpServer::Response plan;
    plan.headers = {{"subscription-userinfo", "upload=1073741824; download=2147483648; total=53687091200"},
                    {"profile-title", "ORVIK Premium 50GB"}};
    plan.body = planLinks.join(QLatin1Char('\n')).toUtf8().toBase64();
    http.route("/plan", plan);

    QQmlComponent bridge(&engine);
    bridge.setData("import QtQuick\nimport OrvikVpn\nQtObject {\n"
                   "    property int done: 0\n"
                   "    readonly property bool hasSelection: VpnService.hasSelection\n"
                   "    readonly property bool pinging: VpnService.pinging\n"
                   "    function run(task) { task.then(r => done++) }\n"
                   "    function init() { run(VpnService.init()) }\n"
                   "    function importText(t) { run(VpnService.importText(t)) }\n"
                   "    function addSubscription(u) { run(VpnService.addSubscription(u)) }\n"
                   "    function removeSelected() { run(VpnService.removeConfig(VpnService.selectedServer.id)) }\n"
                   "    function refresh() { run(VpnService.refreshSubscription(VpnService.activeSubscription.id)) }\n"
                   "    function testAll() { VpnService.pingAll([]) }\n"
                   "}\n",
                   QUrl());
    std::unique_ptr<QObject> service(bridge.create());
    if (!service)
        return 1;
    const auto call = [&](const char *method, const QVariant &argument = {}) {
        const int before = service->property("done").toInt();
        const bool invoked = argument.isValid()
                                 ? QMetaObject::invokeMethod(service.get(), method, Q_ARG(QVariant, argument))
                                 : QMetaObject::invokeMethod(service.get(), method);
        return invoked && QTest::qWaitFor([&] { return service->property("done").toInt() > before; }, 15000);
    };
    int failures = 0;
    const auto save = [&](const QString &state, QSize size) {
        view.save(out.filePath(fileName(QStringLiteral("ServersPage_") + state, language, theme, size)));
    };
    const auto showPage = [&] {
        QMetaObject::invokeMethod(navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        QMetaObject::invokeMethod(navigator, "push", Q_ARG(QString, QStringLiteral("ServersPage")),
                                  Q_ARG(QVariantMap, {}));
        // On the window, in place, and its first frame's run started.
        return QTest::qWaitFor([&] {
            QQuickItem *page = shownItem(window, QStringLiteral("serversPage"));
            return page && page->property("_shown").toBool() &&
                   page->parentItem()->parentItem()->property("progress").toDouble() == 1.0;
        });
    };
    const auto rightClickFirstTile = [&] {
        QQuickItem *tile = shownItem(window, QStringLiteral("serverTileCard"));
        if (!tile)
            return false;
        QTest::mouseClick(window, Qt::RightButton, {},
                          tile->mapToScene({tile->width() / 2, tile->height() / 2}).toPoint());
        return QTest::qWaitFor([&] { return navigator->property("sheet").toString() == "ServerActionsSheet"; });
    };

    if (!call("init") || !QTest::qWaitFor([&] { return service->property("hasSelection").toBool(); }, 10000))
        return 1;
    while (service->property("hasSelection").toBool())
        if (!call("removeSelected"))
            return 1;
    for (const QSize size : sizes) {
        window->resize(size);
        failures += showPage() ? 0 : 1;
        save(QStringLiteral("empty"), size);
    }
    if (!call("importText", link(10, closed, QStringLiteral("My key"))) ||
        !call("importText",
              link(11, answering.serverPort(), QStringLiteral("Free Server"), AppConfig::deviceFreeUserId())) ||
        !call("addSubscription", http.url(QStringLiteral("/plan"))))
        return 1;
    // The first visit measures everything once; the waiting port gives up after its time.
    showPage();
    if (!QTest::qWaitFor([&] { return !service->property("pinging").toBool(); }, 15000))
        ++failures;
    for (const QSize size : sizes) {
        window->resize(size);
        showPage();
        // The first frame's run measures the waiting server again, until it gives up.
        if (!QTest::qWaitFor([&] { return !service->property("pinging").toBool(); }, 15000))
            ++failures;
        save(QStringLiteral("list"), size);

        QQuickItem *field = shownItem(window, QStringLiteral("serversSearchField"));
        if (field)
            field->setProperty("text", QStringLiteral("tokyo"));
        save(QStringLiteral("search"), size);

        showPage();
        if (!QTest::qWaitFor([&] { return !service->property("pinging").toBool(); }, 15000))
            ++failures;
        QMetaObject::invokeMethod(service.get(), "testAll");
        save(QStringLiteral("testing"), size);
        // Leaving cancels the run; its waiting probe ends it.
        QMetaObject::invokeMethod(navigator, "pop");
        if (!QTest::qWaitFor([&] { return !service->property("pinging").toBool(); }, 15000))
            ++failures;

        showPage();
        LocalHttpServer::Response slow = plan;
        slow.delay = std::chrono::milliseconds(4000);
        http.route("/plan", slow);
        const int before = service->property("done").toInt();
        QMetaObject::invokeMethod(service.get(), "refresh");
        save(QStringLiteral("refreshing"), size);
        if (!QTest::qWaitFor([&] { return service->property("done").toInt() > before; }, 15000))
            ++failures;
        http.route("/plan", plan);

        showPage();
        if (!QTest::qWaitFor([&] { return !service->property("pinging").toBool(); }, 15000) || !rightClickFirstTile())
            ++failures;
        save(QStringLiteral("actions"), size);
        QQuickItem *rename = shownItem(window, QStringLiteral("serverAction_rename"));
        if (rename)
            QTest::mouseClick(window, Qt::LeftButton, {},
                              rename->mapToScene({rename->width() / 2, rename->height() / 2}).toPoint());
        if (!QTest::qWaitFor([&] { return shownItem(window, QStringLiteral("renameField")) != nullptr; }))
            ++failures;
        save(QStringLiteral("rename"), size);
        QQuickItem *cancel = shownItem(window, QStringLiteral("renameCancel"));
        if (cancel)
            QTest::mouseClick(window, Qt::LeftButton, {},
                              cancel->mapToScene({cancel->width() / 2, cancel->height() / 2}).toPoint());
    }
    return failures;
}

int render(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    view_harness::RenderArguments arguments;
    if (!arguments.read(app.arguments(), "tst_screens"))
        return 2;
    const QString &language = arguments.language;
    const QString &theme = arguments.theme;
    const QDir &out = arguments.folder;
    const bool consent = arguments.more.value(0) == QLatin1String("consent");
    const bool servers = arguments.more.value(0) == QLatin1String("servers");
    // A store of its own holding the language and theme, as a user's earlier run left them.
    view_harness::RenderWindow view;
    if (!view.open(language, theme, consent))
        return view.close() + 1;
    QQuickWindow *window = view.window();
    QObject *navigator = view.navigator();

    // Shows `name` on top of the first page (a sheet) or alone (a page), and saves the picture.
    const auto shoot = [&](const QString &name, Navigator::Kind kind, const QString &file,
                           const QVariantMap &properties, QSize size) {
        if (kind == Navigator::Kind::Page) {
            QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, name), Q_ARG(QVariantMap, properties));
        } else {
            QMetaObject::invokeMethod(navigator, "reset", Q_ARG(QString, Navigator::firstScreen()),
                                      Q_ARG(QVariantMap, {}));
            QMetaObject::invokeMethod(navigator, "openSheet", Q_ARG(QString, name), Q_ARG(QVariantMap, properties),
                                      Q_ARG(QJSValue, QJSValue()));
        }
        const char *shown = kind == Navigator::Kind::Page ? "currentScreen" : "sheet";
        view.expect(QTest::qWaitFor([&] { return navigator->property(shown).toString() == name; }),
                    name + QStringLiteral(" not shown"));
        view.save(out.filePath(fileName(file, language, theme, size)));
        QMetaObject::invokeMethod(navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
    };
    if (consent)
        renderConsent(view, out, language, theme);
    if (servers) {
        const int failures = renderServers(view, out, language, theme);
        return view.close() == 0 && failures == 0 ? 0 : 1;
    }
    // The choice sheets' options as the menu hands them over: typed values of the module, which a
    // map from here cannot stand in for.
    QQmlComponent choices(&view.engine());
    choices.setData("import QtQml\nimport OrvikVpn\nQtObject {\n"
                    "    property var themeOptions: MenuScreenRules.themeOptions\n"
                    "    property var languageOptions: MenuScreenRules.languageOptions\n}\n",
                    QUrl());
    std::unique_ptr<QObject> menuChoices(choices.create());
    if (!menuChoices)
        return 1;
    const auto withChoices = [&](QVariantMap properties) {
        const QVariant options = properties.value(QStringLiteral("options"));
        if (options.typeId() == QMetaType::QString)
            properties.insert(QStringLiteral("options"), menuChoices->property(qPrintable(options.toString())));
        return properties;
    };
    for (const QSize size : consent ? QList<QSize>{} : sizes) {
        window->resize(size);
        for (const Navigator::Screen &screen : Navigator::screens()) {
            const QString name = QString::fromLatin1(screen.name);
            shoot(name, screen.kind, name, {}, size);
        }
        for (const SheetState &state : sheetStates())
            shoot(QLatin1String(state.sheet), Navigator::Kind::Sheet, stateName(state), withChoices(state.properties),
                  size);
        for (const SheetState &state : pageStates())
            shoot(QLatin1String(state.sheet), Navigator::Kind::Page, stateName(state), state.properties, size);
    }
    // The home screen once more with the free server selected: its banner, label and timer.
    if (!consent) {
        QQmlComponent bridge(&view.engine());
        bridge.setData("import QtQuick\nimport OrvikVpn\nQtObject {\n"
                       "    property bool done: false\n"
                       "    function importText(t) { VpnService.init().then(() => VpnService.importText(t).then(r => "
                       "done = true)) }\n}\n",
                       QUrl());
        std::unique_ptr<QObject> service(bridge.create());
        const QString freeLink = QStringLiteral("vless://b831381d-6324-4d53-ad4f-000000000001@free1.") +
                                 AppConfig::ownDomains().value(0) +
                                 QStringLiteral(":443?security=tls&type=tcp#Free%20Singapore");
        view.expect(service && QMetaObject::invokeMethod(service.get(), "importText", Q_ARG(QVariant, freeLink)) &&
                        QTest::qWaitFor([&] { return service->property("done").toBool(); }),
                    QStringLiteral("the free server was not imported"));
        for (const QSize size : sizes) {
            window->resize(size);
            shoot(QStringLiteral("HomePage"), Navigator::Kind::Page, QStringLiteral("HomePage_free"), {}, size);
        }
    }
    // Closing waits for the core's clean-up, which has nothing to do here.
    return view.close() == 0 ? 0 : 1;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT

    QTemporaryDir _temporary;
    QString _folder;
    // The renderers, one per language, theme and mode, all started at once: each mostly waits for
    // its screens to come to rest, so running them side by side keeps the test short.
    view_harness::RenderChildren _renderers;

    static QString renderKey(const QString &language, const QString &theme, const QString &mode)
    {
        return language + QLatin1Char(' ') + theme + QLatin1Char(' ') + mode;
    }

private Q_SLOTS:
    void initTestCase()
    {
        _folder = view_harness::screenshotFolder();
        if (_folder.isEmpty())
            _folder = _temporary.path();
        QVERIFY(QDir().mkpath(_folder));
        for (const QString &language : renderLanguages)
            for (const QString &theme : renderThemes)
                for (const QString &mode : {QString(), QStringLiteral("consent"), QStringLiteral("servers")}) {
                    QStringList arguments = {language, theme, _folder};
                    if (!mode.isEmpty())
                        arguments.append(mode);
                    _renderers.start(renderKey(language, theme, mode), arguments);
                }
    }

    void init() { view_harness::failOnQmlWarnings(); }

    void rendersEveryScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        for (const QString &language : renderLanguages)
            for (const QString &theme : renderThemes)
                QTest::addRow("%s %s", qPrintable(language), qPrintable(theme)) << language << theme;
    }

    void rendersEveryScreen()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        for (const QString &mode : {QString(), QStringLiteral("consent")}) {
            const QString ended = _renderers.finish(renderKey(language, theme, mode));
            QVERIFY2(ended.isEmpty(), qPrintable(ended));
        }

        const OrvikPalette palette = OrvikPalette::of(theme == "dark");
        for (const QSize size : sizes) {
            const QString path = QDir(_folder).filePath(fileName("SplashPage_consent", language, theme, size));
            QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size() / image.devicePixelRatio(), size);
            // The agree button along the bottom edge: the accent gradient starts at its left end.
            const QPoint buttonStart = QPoint(32, size.height() - 52) * image.devicePixelRatio();
            QVERIFY2(view_harness::distance(image.pixel(buttonStart), palette.accentGradient[0].rgb()) <= 24,
                     qPrintable(path));
        }
        for (const QSize size : sizes) {
            for (const Navigator::Screen &screen : Navigator::screens()) {
                const QString path =
                    QDir(_folder).filePath(fileName(QString::fromLatin1(screen.name), language, theme, size));
                QImage image(path);
                QVERIFY2(!image.isNull(), qPrintable(path));
                QCOMPARE(image.size() / image.devicePixelRatio(), size);
                if (screen.kind == Navigator::Kind::Page) {
                    // Every page sits on the theme's background: seen in a top corner (the drifting
                    // star lines may cross one of them at the moment of the picture, not both).
                    const QRgb top = palette.background[0].rgb();
                    QVERIFY2(view_harness::distance(image.pixel(1, 1), top) <= 3 ||
                                 view_harness::distance(image.pixel(image.width() - 2, 1), top) <= 3,
                             qPrintable(path));
                }
            }
            for (const SheetState &state : sheetStates()) {
                const QString path = QDir(_folder).filePath(fileName(stateName(state), language, theme, size));
                QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            }
            for (const SheetState &state : pageStates()) {
                const QString path = QDir(_folder).filePath(fileName(stateName(state), language, theme, size));
                QVERIFY2(!QImage(path).isNull(), qPrintable(path));
            }
        }
    }

    // One function per language: each run of the servers screen waits for probes that give up.
    void rendersTheServersScreenInEnglish_data() { themeRows(); }
    void rendersTheServersScreenInEnglish() { rendersTheServersScreen(QStringLiteral("en")); }
    void rendersTheServersScreenInBurmese_data() { themeRows(); }
    void rendersTheServersScreenInBurmese() { rendersTheServersScreen(QStringLiteral("my")); }

private:
    static void themeRows()
    {
        QTest::addColumn<QString>("theme");
        for (const QString &theme : renderThemes)
            QTest::newRow(qPrintable(theme)) << theme;
    }

    void rendersTheServersScreen(const QString &language)
    {
        QFETCH(QString, theme);
        const QString ended = _renderers.finish(renderKey(language, theme, QStringLiteral("servers")));
        QVERIFY2(ended.isEmpty(), qPrintable(ended));
        for (const QSize size : sizes)
            for (const QString &state : serverStates) {
                const QString path =
                    QDir(_folder).filePath(fileName(QStringLiteral("ServersPage_") + state, language, theme, size));
                QImage image(path);
                QVERIFY2(!image.isNull(), qPrintable(path));
                QCOMPARE(image.size() / image.devicePixelRatio(), size);
            }
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--render") == 0)
        return render(argc, argv);
    QGuiApplication app(argc, argv);
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
