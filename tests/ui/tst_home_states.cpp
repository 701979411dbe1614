// The home screen in every state it shows, driven through the real module over a store of its own
// with the fake core beside this program (xray/ leads to it): connecting, connected with the
// timer, the rates and a live latency, the session warning with its action, each disconnect
// reason's bar, the plan banner (with a quota and unlimited), the key banner and our free server
// connected with its countdown. Each state is checked for what it shows in both languages and both
// themes; with ORVIK_SCREENSHOT_DIR set, it is also rendered there at the phone-like and the
// desktop size. The module's engine uses the core's fixed ports, so the children run one after
// the other and the test holds the ports' lock (tests/CMakeLists.txt).
//
// tst_home_states                                   one child per language and theme
// tst_home_states --render <lang> <theme> <folder>  one language and theme (the child)

#include "core/app_config.h"
#include "fake_core.h"
#include "local_http_server.h"
#include "renderer.h"
#include "view_harness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace std::chrono_literals;
using view_harness::renderLanguages;
using view_harness::renderThemes;

namespace {

const QList<QSize> sizes = {{420, 760}, {1280, 720}};
// Every picture each child writes, as HomePage_<state>-<lang>-<theme>-<w>x<h>.png.
const QStringList states = {
    "connecting",    "connected", "sessionWarning", "barSessionLimit", "barAccountEnded", "barFreeTimeUp", "plan",
    "planUnlimited", "key",       "freeConnected"};

QString fileName(const QString &state, const QString &language, const QString &theme, QSize size)
{
    return QStringLiteral("HomePage_%1-%2-%3-%4x%5.png")
        .arg(state, language, theme)
        .arg(size.width())
        .arg(size.height());
}

const QString up = QStringLiteral("outbound>>>proxy>>>traffic>>>uplink");
const QString down = QStringLiteral("outbound>>>proxy>>>traffic>>>downlink");

// The service as the screens reach it; every operation ends in `finish`.
const char *bridgeQml = R"(import QtQuick
import OrvikVpn
QtObject {
    property int done: 0
    property var result: null
    readonly property int state: VpnService.state
    readonly property string coreVersion: VpnService.coreVersion
    readonly property string selectedId: VpnService.selectedServer.id ?? ""
    readonly property string subscriptionId: VpnService.activeSubscription.id ?? ""
    function finish(r) { result = { ok: r.ok, error: r.error }; done++ }
    function init(pingUrl) {
        VpnService.init().then(() => VpnService.saveSettings(VpnSettingsRules.changes({ pingUrlText: pingUrl,
                                                                                       autoUpdateSubs: false }))
                                                .then(r => finish(r)))
    }
    function importText(t) { VpnService.importText(t).then(r => finish(r)) }
    function addSubscription(u) { VpnService.addSubscription(u).then(r => finish(r)) }
    function removeSubscription(id) { VpnService.removeSubscription(id).then(r => finish(r)) }
    function toggle() { VpnService.toggle().then(r => finish(r)) }
}
)";

// One language and theme: every state, checked and, with a screenshot folder, rendered. Counts
// what went wrong.
class Renderer
{
public:
    Renderer(QString language, QString theme, QDir out)
        : _language(std::move(language)), _theme(std::move(theme)), _out(std::move(out)),
          _shoot(!view_harness::screenshotFolder().isEmpty())
    {}

    int run()
    {
        if (!_view.open(_language, _theme))
            return _view.close() + 1;
        _window = _view.window();
        _navigator = _view.navigator();
        QQmlComponent bridge(&_view.engine());
        bridge.setData(bridgeQml, QUrl());
        _service.reset(bridge.create());
        if (!_service)
            return fail(bridge.errorString());
        _web.route("/probe", {204, {}, {}, 20ms});
        if (!call("init", {_web.url(QStringLiteral("/probe"))}))
            return fail("start-up");
        // The splash screen's start-up is over once the core has told its version.
        if (!QTest::qWaitFor([&] { return !_service->property("coreVersion").toString().isEmpty(); }, 20000))
            return fail("the core never told its version");

        // A server of the user's, not one of ours: connecting and connected, with the notice.
        if (!call("importText", {QStringLiteral("vless://b831381d-6324-4d53-ad4f-00000000aa01@198.51.100.20:443"
                                                "?security=tls&type=tcp#%F0%9F%87%AF%F0%9F%87%B5%20Tokyo%2001")}))
            return fail("import");
        home(QSize(420, 760));
        connecting();
        connected();
        bars();
        plans();
        key();
        freeConnected();
        return _view.close();
    }

private:
    int fail(const QString &what)
    {
        _view.fail(what);
        return 1;
    }

    void expect(bool ok, const QString &what) { _view.expect(ok, what); }

    // Runs one bridge operation and waits for it; false when it failed.
    bool call(const char *operation, const QVariantList &arguments = {})
    {
        const int before = _service->property("done").toInt();
        QGenericArgument args[2];
        for (int i = 0; i < arguments.size(); ++i)
            args[i] = Q_ARG(QVariant, arguments[i]);
        if (!QMetaObject::invokeMethod(_service.get(), operation, args[0], args[1]))
            return false;
        if (!QTest::qWaitFor([&] { return _service->property("done").toInt() > before; }, 20000))
            return false;
        const QVariantMap result = _service->property("result").toMap();
        if (result.value("ok").toBool())
            return true;
        fail(QStringLiteral("%1: %2").arg(QLatin1String(operation), result.value("error").toString()));
        return false;
    }

    int state() const { return _service->property("state").toInt(); }

    QQuickItem *item(const QString &name) const { return view_harness::visibleItem(_window, name); }
    QString text(const QString &name) const { return view_harness::shownText(_window, name); }

    QStringList statValues() const
    {
        QStringList shown;
        for (QQuickItem *v : _window->findChildren<QQuickItem *>(QStringLiteral("statValue")))
            if (v->isVisible())
                shown << v->property("text").toString();
        return shown;
    }

    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target) {
            fail(name + " not shown");
            return;
        }
        view_harness::clickCentre(_window, target);
    }

    void home(QSize size)
    {
        _window->resize(size);
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        expect(QTest::qWaitFor([&] { return item(QStringLiteral("homePowerButton")) != nullptr; }), "home not shown");
    }

    // The narrow column fits the phone-like window in this state: nothing to scroll.
    void checkFits(const QString &state)
    {
        const auto *column = _window->findChild<QQuickItem *>(QStringLiteral("homeNarrow"));
        const bool fits = _window->width() == 420 && column && QTest::qWaitFor([&] {
            return column->property("contentHeight").toReal() <= column->height() + 0.5;
        }, 3000);
        expect(fits, state + QStringLiteral(": the home column scrolls at 420 x 760"));
    }

    // Once the entrance and the state's animations are over, saves the window at each size; the
    // column is checked at the phone-like size either way.
    void shootBoth(const QString &state)
    {
        if (!_shoot) {
            checkFits(state);
            return;
        }
        for (const QSize size : sizes) {
            _window->resize(size);
            if (size.width() == 420)
                checkFits(state);
            _view.save(_out.filePath(fileName(state, _language, _theme, size)));
        }
    }

    // The power button as a person presses it, once the controls' lock has passed.
    void press()
    {
        const bool unlocked = QTest::qWaitFor([&] {
            QQuickItem *pill = item(QStringLiteral("homeConnectPill"));
            return pill && view_harness::fields(pill->property("look")).value("enabled").toBool();
        });
        expect(unlocked, "the controls stay locked");
        click(QStringLiteral("homePowerButton"));
    }

    void connecting()
    {
        // A core that never starts listening keeps the client connecting for a while.
        _core.setMode(FakeCore::Mode::silent);
        press();
        expect(QTest::qWaitFor([&] { return state() == 1; }, 5000), "connecting: not entered");
        expect(text(QStringLiteral("homeStatus")) == qtTrId("connecting"), "connecting: status " + text("homeStatus"));
        expect(text(QStringLiteral("homeConnectLabel")) == qtTrId("connecting"), "connecting: pill");
        shootBoth(QStringLiteral("connecting"));
        // Cancelled: the attempt ends as failed, which is no fault here.
        QMetaObject::invokeMethod(_service.get(), "toggle");
        expect(QTest::qWaitFor([&] { return state() == 0; }, 10000), "connecting: not cancelled");
        QMetaObject::invokeMethod(_navigator, "hideMessage");
    }

    void connected()
    {
        _core.setMode(FakeCore::Mode::serve);
        _counters = 0;
        _core.setCounters({{up, 0}, {down, 0}});
        // Traffic keeps flowing: the counters grow a little every half second.
        QTimer traffic;
        QObject::connect(&traffic, &QTimer::timeout, [&] {
            _counters += 1;
            _core.setCounters({{up, _counters * 180'000}, {down, _counters * 2'600'000}});
        });
        traffic.start(500);
        press();
        expect(QTest::qWaitFor([&] { return state() == 2; }, 15000),
               "connected: not reached: " + _navigator->property("message").toString());
        expect(QTest::qWaitFor([&] { return text(QStringLiteral("homeTimer")) >= QStringLiteral("00:00:02"); }, 5000),
               "connected: the timer does not run");
        // The live latency through the tunnel to the local probe.
        click(QStringLiteral("homeLatencyCell"));
        (void)QTest::qWaitFor(
            [&] { return statValues().value(2) != QStringLiteral("…") && statValues().value(2) != "—"; }, 10000);
        // The rates come from the core's counters once a second.
        expect(QTest::qWaitFor([&] { return statValues().value(0) != QStringLiteral("0"); }, 8000),
               "connected: the rates stay at 0");
        const QStringList values = statValues();
        expect(text(QStringLiteral("homeStatus")) == qtTrId("connected"), "connected: status");
        expect(text(QStringLiteral("homeConnectLabel")) == qtTrId("disconnect"), "connected: pill");
        expect(values.size() == 3 && values[0] != "0" && values[1] != "0", "connected: rates " + values.join(','));
        expect(values.value(2).toInt() >= 20, "connected: latency " + values.value(2));
        expect(item(QStringLiteral("homeFreeNotice")) != nullptr, "connected: no notice for a server not ours");
        shootBoth(QStringLiteral("connected"));

        // The session warning stays, with its action.
        QMetaObject::invokeMethod(_navigator, "showActionMessage", Q_ARG(QString, qtTrId("sessionEndingSoon")),
                                  Q_ARG(QString, qtTrId("keepConnected")), Q_ARG(QJSValue, QJSValue()));
        expect(QTest::qWaitFor([&] { return text(QStringLiteral("messageAction")) == qtTrId("keepConnected"); }),
               "session warning: action " + text(QStringLiteral("messageAction")));
        shootBoth(QStringLiteral("sessionWarning"));
        QMetaObject::invokeMethod(_navigator, "hideMessage");
        call("toggle");
        expect(QTest::qWaitFor([&] { return state() == 0; }, 10000), "connected: not disconnected");
    }

    // The bar of each automatic disconnect, over the screen as it is afterwards.
    void bars()
    {
        const QList<QPair<QString, const char *>> reasons = {{QStringLiteral("barSessionLimit"), "autoDisconnected"},
                                                             {QStringLiteral("barAccountEnded"), "accountEnded"},
                                                             {QStringLiteral("barFreeTimeUp"), "freeTimeUp"}};
        for (const auto &[state, key] : reasons) {
            QMetaObject::invokeMethod(_navigator, "showMessage", Q_ARG(QString, qtTrId(key)));
            // The bar fades in: its text reads as shown from its first visible frame.
            expect(QTest::qWaitFor([&] { return text(QStringLiteral("messageText")) == qtTrId(key); }),
                   state + ": text " + text(QStringLiteral("messageText")));
            shootBoth(state);
        }
        QMetaObject::invokeMethod(_navigator, "hideMessage");
    }

    // A plan subscription from a provider on loopback: with a quota nearly used up and expiring in
    // three days, then unlimited.
    void plans()
    {
        const qint64 gib = qint64(1) << 30;
        const qint64 soon = QDateTime::currentSecsSinceEpoch() + 3 * 86400 - 600;
        const qint64 later = QDateTime::currentSecsSinceEpoch() + 20 * 86400;
        const QByteArray entry = "vless://b831381d-6324-4d53-ad4f-00000000bb01@198.51.100.7:443?security=tls&"
                                 "type=tcp#%F0%9F%87%B8%F0%9F%87%AC%20Plan%20Singapore\n";
        _web.route("/quota", {200,
                              {{"subscription-userinfo", QStringLiteral("upload=%1; download=%2; total=%3; expire=%4")
                                                             .arg(gib / 2)
                                                             .arg(9 * gib)
                                                             .arg(10 * gib)
                                                             .arg(soon)
                                                             .toUtf8()},
                               {"profile-title", "Loopback Plan"}},
                              entry});
        _web.route("/unlimited", {200,
                                  {{"subscription-userinfo",
                                    QStringLiteral("upload=0; download=0; total=0; expire=%1").arg(later).toUtf8()},
                                   {"profile-title", "Loopback Unlimited"}},
                                  entry});
        for (const QString &state : {QStringLiteral("plan"), QStringLiteral("planUnlimited")}) {
            if (!call("addSubscription",
                      {_web.url(state == "plan" ? QStringLiteral("/quota") : QStringLiteral("/unlimited"))}))
                continue;
            QQuickItem *banner = item(QStringLiteral("bannerFrame"));
            expect(banner != nullptr, state + ": no plan banner");
            const QString figure = text(QStringLiteral("bannerFigure"));
            expect(state == "plan" ? figure != QStringLiteral("∞") : figure == QStringLiteral("∞"),
                   state + ": figure " + figure);
            shootBoth(state);
            call("removeSubscription", {_service->property("subscriptionId")});
        }
    }

    // A bought key on one of our servers: no timer, its own banner.
    void key()
    {
        const QString link = QStringLiteral("vless://b831381d-6324-4d53-ad4f-00000000cc01@key1.") +
                             AppConfig::ownDomains().value(0) +
                             QStringLiteral(":443?security=tls&type=tcp#Premium%2030%20Days");
        if (!call("importText", {link}))
            return;
        expect(text(QStringLiteral("bannerChipTitle")).toUpper() == QStringLiteral("PREMIUM"),
               "key: chip " + text(QStringLiteral("bannerChipTitle")));
        expect(item(QStringLiteral("homeTimer")) == nullptr, "key: the timer shows");
        shootBoth(QStringLiteral("key"));
    }

    // Our free server connected: its banner, label and the capped countdown.
    void freeConnected()
    {
        const QString link = QStringLiteral("vless://b831381d-6324-4d53-ad4f-00000000dd01@free1.") +
                             AppConfig::ownDomains().value(0) +
                             QStringLiteral(":443?security=tls&type=tcp#Free%20Singapore");
        if (!call("importText", {link}))
            return;
        home(QSize(420, 760));
        press();
        if (!QTest::qWaitFor([&] { return state() == 2; }, 15000)) {
            fail("free: not connected: " + _navigator->property("message").toString());
            return;
        }
        (void)QTest::qWaitFor([&] { return text(QStringLiteral("homeTimer")) <= QStringLiteral("00:29:58"); }, 5000);
        const QString timer = text(QStringLiteral("homeTimer"));
        expect(timer.startsWith(QStringLiteral("00:29:")), "free: timer " + timer);
        // Our own free server is no public one: no notice.
        expect(item(QStringLiteral("homeFreeNotice")) == nullptr, "free: the notice shows");
        expect(item(QStringLiteral("homeFreeLabel")) != nullptr, "free: no label");
        shootBoth(QStringLiteral("freeConnected"));
        call("toggle");
        expect(QTest::qWaitFor([&] { return state() == 0; }, 10000), "free: not disconnected");
    }

    QString _language;
    QString _theme;
    QDir _out;
    bool _shoot;
    FakeCore _core;
    LocalHttpServer _web;
    view_harness::RenderWindow _view;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    std::unique_ptr<QObject> _service;
    qint64 _counters = 0;
};

} // namespace

class TestHomeStates : public QObject
{
    Q_OBJECT

    QTemporaryDir _temporary;
    QString _folder;
    view_harness::RenderChildren _children;

private Q_SLOTS:
    void initTestCase()
    {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("xray/xray"));
        QVERIFY2(QFile::exists(beside), qPrintable(beside + " does not lead to the fake core"));
        _folder = view_harness::screenshotFolder();
        if (_folder.isEmpty())
            _folder = _temporary.path();
        QVERIFY(QDir().mkpath(_folder));
    }

    void init() { view_harness::failOnQmlWarnings(); }

    void showsEveryState_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("theme");
        for (const QString &language : renderLanguages)
            for (const QString &theme : renderThemes)
                QTest::addRow("%s %s", qPrintable(language), qPrintable(theme)) << language << theme;
    }

    void showsEveryState()
    {
        QFETCH(QString, language);
        QFETCH(QString, theme);
        // One at a time: the cores share the fixed ports.
        const QString key = language + QLatin1Char(' ') + theme;
        _children.start(key, {language, theme, _folder});
        const QString ended = _children.finish(key);
        QVERIFY2(ended.isEmpty(), qPrintable(ended));
        if (view_harness::screenshotFolder().isEmpty())
            return;
        for (const QString &state : states)
            for (const QSize size : sizes) {
                const QString path = QDir(_folder).filePath(fileName(state, language, theme, size));
                const QImage image(path);
                QVERIFY2(!image.isNull(), qPrintable(path));
                QCOMPARE(image.size() / image.devicePixelRatio(), size);
            }
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--render") == 0) {
        QGuiApplication app(argc, argv);
        view_harness::RenderArguments arguments;
        if (!arguments.read(app.arguments(), "tst_home_states"))
            return 2;
        Renderer renderer(arguments.language, arguments.theme, arguments.folder);
        return renderer.run() == 0 ? 0 : 1;
    }
    QGuiApplication app(argc, argv);
    TestHomeStates test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_home_states.moc"
