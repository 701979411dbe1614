// The desktop's link opener on Linux: a link of a scheme that no application handles (the
// messenger's own links without the messenger) counts as not opened, so that the caller's web
// fallback runs; with a handler the link goes to the desktop.

#include "fake_mime_tool.h"
#include "platform/desktop_url_opener.h"
#include "url_recorder.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QTest>

class TestDesktopUrlOpener : public QObject
{
    Q_OBJECT

    UrlRecorder _opened;

private Q_SLOTS:
    void initTestCase()
    {
        // The desktop's own opening is recorded instead of starting anything.
        for (const char *scheme : {"https", "tg"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &_opened, "record");
    }
    void cleanupTestCase()
    {
        for (const char *scheme : {"https", "tg"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    void init() { _opened.urls.clear(); }

    void whichSchemesAreChecked_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("checked");
        QTest::newRow("web") << "https" << false;
        QTest::newRow("plain web, any case") << "HTTP" << false;
        QTest::newRow("mail") << "mailto" << false;
        QTest::newRow("messenger") << "tg" << true;
        QTest::newRow("store") << "market" << true;
    }
    void whichSchemesAreChecked()
    {
        QFETCH(QString, scheme);
        QFETCH(bool, checked);
        QCOMPARE(DesktopUrlOpener::needsHandlerCheck(scheme), checked);
    }

    void fallsBackWithoutAHandler_data()
    {
        QTest::addColumn<QStringList>("handled");
        QTest::addColumn<bool>("deepLinkOpened");
        QTest::newRow("messenger installed") << QStringList{"tg"} << true;
        QTest::newRow("no messenger") << QStringList{} << false;
        QTest::newRow("another app only") << QStringList{"magnet"} << false;
    }
    void fallsBackWithoutAHandler()
    {
        QFETCH(QStringList, handled);
        QFETCH(bool, deepLinkOpened);
        const FakeMimeTool desktop(handled);
        DesktopUrlOpener opener;
        const QUrl deep(QStringLiteral("tg://resolve?domain=sales_example&text=Hi%21"));
        const QUrl web(QStringLiteral("https://t.example/sales_example?text=Hi%21"));
        QCOMPARE(opener.openOrFallBack(deep, web), deepLinkOpened);
        QCOMPARE(_opened.urls, QStringList{(deepLinkOpened ? deep : web).toString(QUrl::FullyEncoded)});
    }

    void missingToolMeansNoHandler()
    {
        DesktopUrlOpener opener(QStringLiteral("/nonexistent/xdg-mime"));
        QVERIFY(!opener.hasHandler(QStringLiteral("tg")));
        QVERIFY(!opener.open(QUrl(QStringLiteral("tg://resolve?domain=x"))));
        QVERIFY(_opened.urls.isEmpty());
        // The web needs no table.
        QVERIFY(opener.open(QUrl(QStringLiteral("https://t.example/x"))));
    }
};

QTEST_MAIN(TestDesktopUrlOpener)
#include "tst_desktop_url_opener.moc"
