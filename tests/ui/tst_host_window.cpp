// The host's window at a display scale of 1.5: where and how large it opens, that it stays
// covered until its first frame has been drawn, and that another start brings it to the front.

#include "host_window.h"
#include "store/preference_store.h"
#include "ui/view/window_placement.h"
#include "view_harness.h"

#include <QScreen>

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

class TestHostWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        qputenv("ORVIKVPN_PREFS_DIR", _prefs.path().toUtf8());
        qputenv("LOCALAPPDATA", _prefs.path().toUtf8());
    }

    void opensCoveredUntilItsFirstFrame()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window =
            HostWindow::load(engine, QDir(qEnvironmentVariable("ORVIK_RUN_TREE")).filePath("data/qml"));
        QVERIFY(window);
        QCOMPARE(window->title(), QStringLiteral("orvikvpn"));
        QVERIFY(!window->isVisible());
        // The offscreen screen (800 × 600 at scale 1.5) cannot hold 1280 × 720: the window fits it.
        const QRect fitted =
            WindowPlacement::firstPlace(window->screen()->availableGeometry(), WindowPlacement::assumedFrame);
        QCOMPARE(window->geometry(), fitted);
        QVERIFY(window->screen()->availableGeometry().contains(fitted));

        HostWindow host(window);
        bool revealedAtFirstFrame = true;
        bool seenFrame = false;
        connect(
            window, &QQuickWindow::frameSwapped, this,
            [&] {
                if (seenFrame)
                    return;
                seenFrame = true;
                revealedAtFirstFrame = host.revealed();
            },
            Qt::DirectConnection);
        host.show();
        QVERIFY(!host.revealed());
        QTRY_VERIFY(host.revealed());
        QVERIFY(seenFrame);
        QVERIFY(!revealedAtFirstFrame);

        // Logical pixels are 1.5 physical ones.
        QCOMPARE(window->devicePixelRatio(), 1.5);
        const QImage shot = window->grabWindow();
        QCOMPARE(shot.size(), window->size() * 1.5);

        // Another start: a minimised window comes back and takes the focus.
        window->showMinimized();
        QTRY_VERIFY(window->windowStates() & Qt::WindowMinimized);
        host.raise();
        QVERIFY(!(window->windowStates() & Qt::WindowMinimized));
        QTRY_COMPARE(QGuiApplication::focusWindow(), window);
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QGuiApplication app(argc, argv);
    TestHostWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_host_window.moc"
