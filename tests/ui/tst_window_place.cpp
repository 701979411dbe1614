// The window's place at start, on two screens of the offscreen platform: the first start fits the
// screen under the pointer, the window manager's minimum is set, the place a shown window was left
// at (size, position, maximised, screen) is what the next start gives it, and a saved place on a
// screen that has gone is ignored.

#include "core/tasks.h"
#include "host_window.h"
#include "store/preference_store.h"
#include "ui/view/window_placement.h"
#include "view_harness.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Two screens side by side: a small laptop panel and a large monitor.
constexpr QRect laptop(0, 0, 1280, 720);
constexpr QRect monitor(1280, 0, 1920, 1080);

QScreen *screenNamed(const QString &name)
{
    for (QScreen *s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

QCoro::Task<> storePlace(QString text)
{
    co_await PreferenceStore::shared().setString(QStringLiteral("windowPlace"), text);
}

QCoro::Task<> forgetPlace()
{
    co_await PreferenceStore::shared().remove(QStringLiteral("windowPlace"));
}

} // namespace

class TestWindowPlace : public QObject
{
    Q_OBJECT

    QString storeFile() const
    {
        return QDir(qEnvironmentVariable("ORVIKVPN_PREFS_DIR"))
            .filePath(QString::fromLatin1(PreferenceStore::fileName));
    }

    // The store holds no place: the next start is a first start.
    void forget()
    {
        launch(forgetPlace(), "remove failed: ");
        PreferenceStore::shared().flushPending();
        QVERIFY(!stored().contains(QStringLiteral("orvikvpn.windowPlace")));
    }

    QJsonObject stored() const
    {
        QFile file(storeFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Every start's engine and host stay until the end: a root view still loading behind its
    // window is not torn down under the loader.
    std::vector<std::unique_ptr<QQmlApplicationEngine>> _engines;
    std::vector<std::unique_ptr<HostWindow>> _hosts;

    // A start: the module's window as the host loads it, not yet shown; the host that shows it.
    HostWindow *start(QQuickWindow *&window)
    {
        // The store is read once per process: each start here is a process of its own to the store.
        auto engine = std::make_unique<QQmlApplicationEngine>();
        window = HostWindow::load(*engine,
                                  QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("data/qml")));
        _engines.push_back(std::move(engine));
        _hosts.push_back(std::make_unique<HostWindow>(window));
        return _hosts.back().get();
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QVERIFY(screenNamed(QStringLiteral("laptop")));
        QCOMPARE(screenNamed(QStringLiteral("monitor"))->geometry(), monitor);
    }

    // The first start, with the pointer on the small screen: the window fits it, frame and all,
    // and is not allowed to shrink below the screens' minimum.
    void firstStartFitsTheScreenUnderThePointer()
    {
        forget();
        QCursor::setPos(screenNamed(QStringLiteral("laptop")), QPoint(200, 200));
        QQuickWindow *window = nullptr;
        start(window);
        QVERIFY(window);
        QCOMPARE(window->screen()->name(), QStringLiteral("laptop"));
        const QRect expected = WindowPlacement::firstPlace(laptop, WindowPlacement::assumedFrame);
        QCOMPARE(window->geometry(), expected);
        QVERIFY(laptop.contains(window->geometry().marginsAdded(WindowPlacement::assumedFrame)));
        QVERIFY(window->width() < WindowPlacement::preferredSize.width() ||
                window->height() < WindowPlacement::preferredSize.height());
        QCOMPARE(window->minimumSize(), QSize(380, 640));
        window->hide();
    }

    // A place saved on a screen that is no longer there is ignored: the first start's rule.
    void aPlaceOnAVanishedScreenIsIgnored()
    {
        const WindowPlacement::Place gone{QRect(4000, 100, 1000, 700), false, QStringLiteral("projector")};
        QQuickWindow *window = nullptr;
        launch(storePlace(WindowPlacement::toText(gone)), "store failed: ");
        PreferenceStore::shared().flushPending();
        QVERIFY(stored().contains(QStringLiteral("orvikvpn.windowPlace")));
        start(window);
        QVERIFY(window);
        // The first start's place on the screen under the pointer.
        QScreen *pointed = QGuiApplication::screenAt(QCursor::pos());
        QVERIFY(pointed);
        QCOMPARE(window->screen(), pointed);
        QCOMPARE(window->geometry(),
                 WindowPlacement::firstPlace(pointed->availableGeometry(), WindowPlacement::assumedFrame));
        window->hide();
    }

    // A start shows the window (through the host, as for the user), the user moves it to the large
    // screen, resizes it and maximises it, and closes it: the store keeps its normal place, the
    // maximised state and the screen, and the next start puts it there.
    void theNextStartComesBackWhereItWas()
    {
        forget();
        const QRect moved(1500, 120, 900, 700);
        {
            QQuickWindow *window = nullptr;
            HostWindow *host = start(window);
            QVERIFY(window);
            host->show();
            QTRY_VERIFY(host->revealed());
            // The platform reports a new geometry later than QWindow::geometry() has it: each step
            // waits for the window's own signal, which is what the client follows.
            QSignalSpy resized(window, &QWindow::widthChanged);
            window->setScreen(screenNamed(QStringLiteral("monitor")));
            window->setGeometry(moved);
            QTRY_VERIFY(!resized.isEmpty());
            QCOMPARE(window->geometry(), moved);
            resized.clear();
            window->showMaximized();
            QTRY_VERIFY(!resized.isEmpty());
            QVERIFY(window->windowStates() & Qt::WindowMaximized);
            QCOMPARE(window->geometry().size(), monitor.marginsRemoved(window->frameMargins()).size());
            window->hide();
        }
        const auto saved = WindowPlacement::fromText(stored().value(QStringLiteral("orvikvpn.windowPlace")).toString());
        QVERIFY(saved);
        QCOMPARE(saved->geometry, moved);
        QVERIFY(saved->maximised);
        QCOMPARE(saved->screen, QStringLiteral("monitor"));

        // The next start puts the window at that place on that screen. (Whether it is shown
        // maximised is up to the window manager: the X11 test checks it under one.)
        QQuickWindow *window = nullptr;
        start(window);
        QVERIFY(window);
        QCOMPARE(window->screen()->name(), QStringLiteral("monitor"));
        QCOMPARE(window->geometry(), moved);
        window->hide();
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    const QString path = QDir(config.path()).filePath(QStringLiteral("screens.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(R"({"screens": [
            {"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "dpr": 1},
            {"name": "monitor", "x": 1280, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}]})");
    }
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=") + path.toUtf8());
    QTemporaryDir prefs;
    qputenv("ORVIKVPN_PREFS_DIR", prefs.path().toUtf8());
    qputenv("LOCALAPPDATA", prefs.path().toUtf8());
    QGuiApplication app(argc, argv);
    TestWindowPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_place.moc"
