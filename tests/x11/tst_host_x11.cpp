// The real host on an X display with a window manager (Xvfb and openbox), read through X itself:
// the window manager's minimum size and the first place are what the placement rules give for the
// screen, and the next start brings back the size, place and maximised state the window had when
// the previous one ended.

#include "host_environment.h"
#include "ui/view/window_placement.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <csignal>
#include <memory>

namespace {

const QString shown = QStringLiteral("window shown after its first frame");
// The screen: too small for the window's preferred size with a title bar.
constexpr QSize screenSize(1280, 720);

// What the test reads and asks of the X server: the window manager's view of the host's window.
class XServer
{
public:
    explicit XServer(const QString &name) : _c(xcb_connect(name.toLatin1().constData(), nullptr))
    {
        if (!xcb_connection_has_error(_c))
            _root = xcb_setup_roots_iterator(xcb_get_setup(_c)).data->root;
    }
    ~XServer() { xcb_disconnect(_c); }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool ok() const { return !xcb_connection_has_error(_c) && _root; }

    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(_c, xcb_intern_atom(_c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    // A property as 32-bit values; empty when missing.
    QList<quint32> values(xcb_window_t window, const char *property)
    {
        QList<quint32> out;
        auto *reply = xcb_get_property_reply(
            _c, xcb_get_property(_c, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        if (reply && reply->format == 32) {
            const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
            out = QList<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return out;
    }

    // The managed top-level window of a process.
    xcb_window_t windowOf(qint64 pid)
    {
        for (quint32 w : values(_root, "_NET_CLIENT_LIST"))
            if (values(w, "_NET_WM_PID").value(0) == quint32(pid))
                return w;
        return XCB_WINDOW_NONE;
    }

    // The content's place on the screen.
    QRect geometry(xcb_window_t window)
    {
        auto *g = xcb_get_geometry_reply(_c, xcb_get_geometry(_c, window), nullptr);
        auto *t = xcb_translate_coordinates_reply(_c, xcb_translate_coordinates(_c, window, _root, 0, 0), nullptr);
        const QRect r = g && t ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
        free(g);
        free(t);
        return r;
    }

    // The frame around the content, as the window manager says.
    QMargins frame(xcb_window_t window)
    {
        const QList<quint32> v = values(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
        return v.size() == 4 ? QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])) : QMargins();
    }

    // The minimum size of WM_NORMAL_HINTS; empty when it sets none.
    QSize minimumSize(xcb_window_t window)
    {
        const QList<quint32> hints = values(window, "WM_NORMAL_HINTS");
        constexpr quint32 minimumFlag = 1 << 4;
        return hints.size() >= 7 && (hints[0] & minimumFlag) ? QSize(int(hints[5]), int(hints[6])) : QSize();
    }

    QRect workArea()
    {
        const QList<quint32> v = values(_root, "_NET_WORKAREA");
        return v.size() >= 4 ? QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])) : QRect();
    }

    bool maximised(xcb_window_t window)
    {
        const QList<quint32> state = values(window, "_NET_WM_STATE");
        return state.contains(atom("_NET_WM_STATE_MAXIMIZED_VERT")) &&
               state.contains(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    }

    // Asks the window manager to maximise or restore the window, as its title bar's button does.
    void setMaximised(xcb_window_t window, bool maximised)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("_NET_WM_STATE");
        event.data.data32[0] = maximised ? 1 : 0; // add or remove
        event.data.data32[1] = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        event.data.data32[2] = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        event.data.data32[3] = 1; // from an application
        xcb_send_event(_c, 0, _root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(_c);
    }

    // Moves and resizes the content, as a user dragging the frame does.
    void moveResize(xcb_window_t window, const QRect &content)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("_NET_MOVERESIZE_WINDOW");
        // Static gravity (the content's own corner), x, y, width and height given, from a pager.
        event.data.data32[0] = XCB_GRAVITY_STATIC | (0xf << 8) | (2 << 12);
        event.data.data32[1] = quint32(content.x());
        event.data.data32[2] = quint32(content.y());
        event.data.data32[3] = quint32(content.width());
        event.data.data32[4] = quint32(content.height());
        xcb_send_event(_c, 0, _root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(_c);
    }

    // Takes the tray's selection, as a panel with a notification area does, so that the client
    // finds a tray. Icons asking to dock are left undocked: the test only needs the tray there.
    bool becomeTray()
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(_c)).data;
        _tray = xcb_generate_id(_c);
        xcb_create_window(_c, XCB_COPY_FROM_PARENT, _tray, _root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          screen->root_visual, 0, nullptr);
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(_c, _tray, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = _root;
        event.type = atom("MANAGER");
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = selection;
        event.data.data32[2] = _tray;
        xcb_send_event(_c, 0, _root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&event));
        xcb_flush(_c);
        auto *owner = xcb_get_selection_owner_reply(_c, xcb_get_selection_owner(_c, selection), nullptr);
        const bool ok = owner && owner->owner == _tray;
        free(owner);
        return ok;
    }

private:
    xcb_connection_t *_c;
    xcb_window_t _tray = XCB_WINDOW_NONE;
    xcb_window_t _root = XCB_WINDOW_NONE;
};

QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Host
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString log;
};

} // namespace

class TestHostX11 : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _host;
    QString _display;
    QProcess _xvfb;
    QProcess _wm;
    std::unique_ptr<XServer> _x;

    QString path(const QString &name) const { return QDir(_dir.path()).filePath(name); }

    QProcessEnvironment env() const
    {
        QProcessEnvironment env = hostEnvironment(_dir.path(), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), _display);
        // No session bus: nothing of the user's desktop is reached.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    std::unique_ptr<Host> start(const QStringList &arguments = {})
    {
        auto host = std::make_unique<Host>();
        host->process->setProcessEnvironment(env());
        QProcess *process = host->process.get();
        Host *raw = host.get();
        connect(process, &QProcess::readyReadStandardError, this,
                [process, raw] { raw->log += QString::fromLocal8Bit(process->readAllStandardError()); });
        process->start(_host, arguments);
        return host;
    }

    // The host has shown its window and the window manager has framed it.
    xcb_window_t waitShown(Host &host)
    {
        (void)QTest::qWaitFor([&] { return host.log.contains(shown) || host.process->state() == QProcess::NotRunning; },
                              30000);
        if (!host.log.contains(shown)) {
            qWarning().noquote() << host.log;
            return XCB_WINDOW_NONE;
        }
        xcb_window_t window = XCB_WINDOW_NONE;
        (void)QTest::qWaitFor(
            [&] {
                window = _x->windowOf(host.process->processId());
                return window != XCB_WINDOW_NONE && !_x->frame(window).isNull();
            },
            20000);
        return window;
    }

    static bool endsCleanly(Host &host)
    {
        ::kill(pid_t(host.process->processId()), SIGTERM);
        if (!host.process->waitForFinished(30000))
            return false;
        if (host.process->exitStatus() != QProcess::NormalExit || host.process->exitCode() != 0)
            qWarning().noquote() << "exit" << host.process->exitCode() << host.log;
        return host.process->exitStatus() == QProcess::NormalExit && host.process->exitCode() == 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *program : {"Xvfb", "openbox"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing").arg(QString::fromLatin1(program))));
        QVERIFY(_dir.isValid());
        _host = QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath(QStringLiteral("orvikvpn"));
        QVERIFY(QFile::exists(_host));
        for (const char *dir : {"prefs", "local", "home/.config", "run"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(dir))));
        QFile::setPermissions(path(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // A display of its own: the one given, else the first free one Xvfb finds.
        _display = qEnvironmentVariable("ORVIK_TEST_DISPLAY");
        QStringList arguments{QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        if (_display.isEmpty())
            arguments << QStringLiteral("-displayfd") << QStringLiteral("1");
        else
            arguments.prepend(_display);
        _xvfb.start(QStringLiteral("Xvfb"), arguments);
        QVERIFY(_xvfb.waitForStarted());
        if (_display.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(_xvfb.canReadLine(), 20000);
            _display = QStringLiteral(":") + QString::fromLatin1(_xvfb.readLine()).trimmed();
        }
        QTRY_VERIFY_WITH_TIMEOUT((_x = std::make_unique<XServer>(_display))->ok(), 20000);
        _wm.setProcessEnvironment(env());
        _wm.start(QStringLiteral("openbox"), {});
        QVERIFY(_wm.waitForStarted());
        // The window manager is up once it names the work area.
        QTRY_VERIFY_WITH_TIMEOUT(_x->workArea().isValid(), 20000);
    }

    void cleanupTestCase()
    {
        _x.reset();
        _wm.terminate();
        _wm.waitForFinished(5000);
        _xvfb.terminate();
        _xvfb.waitForFinished(5000);
    }

    // The first start: the window manager's minimum and the first place are the placement rules'
    // for this screen, and the frame as the window manager draws it lies on the screen.
    void firstStartFollowsThePlacementRules()
    {
        auto host = start();
        const xcb_window_t window = waitShown(*host);
        QVERIFY(window != XCB_WINDOW_NONE);
        const QRect area = _x->workArea();
        QCOMPARE(area, QRect(QPoint(0, 0), screenSize));
        const QMargins frame = _x->frame(window);

        QCOMPARE(_x->minimumSize(window), WindowPlacement::minimumFor(area, WindowPlacement::assumedFrame));
        const QRect expected = WindowPlacement::firstPlace(area, frame);
        QTRY_COMPARE(_x->geometry(window), expected);
        QVERIFY2(area.contains(_x->geometry(window).marginsAdded(frame)), qPrintable(text(_x->geometry(window))));
        // Smaller than it would like: the preferred size with its frame does not fit this screen.
        QVERIFY(expected.height() < WindowPlacement::preferredSize.height());

        // The window manager keeps it from shrinking below the minimum.
        _x->moveResize(window, QRect(expected.topLeft(), QSize(200, 200)));
        QTRY_VERIFY(_x->geometry(window).size() != expected.size());
        QCOMPARE(_x->geometry(window).size(), _x->minimumSize(window));
        QVERIFY(endsCleanly(*host));
    }

    // Moved and resized, then maximised: the next start opens maximised, and restoring it gives
    // back the size and place it had before.
    void theNextStartComesBackWhereItWas()
    {
        const QRect moved(300, 60, 700, 650);
        {
            auto host = start();
            const xcb_window_t window = waitShown(*host);
            QVERIFY(window != XCB_WINDOW_NONE);
            _x->moveResize(window, moved);
            QTRY_COMPARE(_x->geometry(window), moved);
            QVERIFY(endsCleanly(*host));
        }
        {
            auto host = start();
            const xcb_window_t window = waitShown(*host);
            QVERIFY(window != XCB_WINDOW_NONE);
            QTRY_COMPARE(_x->geometry(window), moved);
            QVERIFY(!_x->maximised(window));
            _x->setMaximised(window, true);
            QTRY_VERIFY(_x->maximised(window));
            QTRY_VERIFY(_x->geometry(window).width() > moved.width());
            QVERIFY(endsCleanly(*host));
        }
        auto host = start();
        const xcb_window_t window = waitShown(*host);
        QVERIFY(window != XCB_WINDOW_NONE);
        QTRY_VERIFY(_x->maximised(window));
        _x->setMaximised(window, false);
        QTRY_VERIFY(!_x->maximised(window));
        QTRY_COMPARE(_x->geometry(window), moved);
        QVERIFY(endsCleanly(*host));
    }

    // Started with the session: with a tray on the desktop and the user's "keep in tray", the
    // window stays in the tray, and another start brings it out. Without the setting it shows.
    void aSessionStartStaysInTheTray()
    {
        QVERIFY(_x->becomeTray());
        {
            auto host = start({QStringLiteral("--session-start")});
            QVERIFY(waitShown(*host) != XCB_WINDOW_NONE);
            QVERIFY(endsCleanly(*host));
        }
        // The user keeps the client in the tray (the store as the settings screen leaves it).
        QFile prefs(path(QStringLiteral("prefs/preferences.json")));
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        QJsonObject values = QJsonDocument::fromJson(prefs.readAll()).object();
        prefs.close();
        values.insert(QStringLiteral("orvikvpn.keepInTray"), true);
        QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        prefs.write(QJsonDocument(values).toJson());
        prefs.close();

        auto host = start({QStringLiteral("--session-start")});
        QTRY_VERIFY_WITH_TIMEOUT(host->log.contains(QLatin1String("the window stays in the tray")) ||
                                     host->process->state() == QProcess::NotRunning,
                                 30000);
        QVERIFY2(host->log.contains(QLatin1String("the window stays in the tray")), qPrintable(host->log));
        QVERIFY(!host->log.contains(shown));
        QTRY_COMPARE(_x->windowOf(host->process->processId()), xcb_window_t(XCB_WINDOW_NONE));
        QCOMPARE(host->process->state(), QProcess::Running);

        // Started again by the user: the running client shows its window.
        QProcess again;
        again.setProcessEnvironment(env());
        again.start(_host, {});
        QVERIFY(again.waitForFinished(30000));
        QCOMPARE(again.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(_x->windowOf(host->process->processId()) != XCB_WINDOW_NONE, 20000);
        QVERIFY(endsCleanly(*host));
    }
};

QTEST_GUILESS_MAIN(TestHostX11)
#include "tst_host_x11.moc"
