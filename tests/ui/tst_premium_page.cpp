// The premium screen as a person uses it, in the real module over a store of its own: the plans
// it shows, buying one (the messenger's own link first, its web link when no messenger takes the
// link), and adding a key, which returns to the home screen. Links reach the system's opener,
// which records them here instead of starting an application.

#include "core/app_config.h"
#include "fake_mime_tool.h"
#include "models/data_plan.h"
#include "ui/rules/premium_rules.h"
#include "url_recorder.h"
#include "view_harness.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestPremiumPage : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    std::unique_ptr<QObject> _service;
    UrlRecorder _opened;

    // The items of that name on screen, in the order they are drawn; a repeater's items are found
    // through the item tree, which holds them.
    QList<QQuickItem *> visible(const QString &name) const { return view_harness::shownItems(_window, name); }
    QQuickItem *item(const QString &name) const
    {
        const QList<QQuickItem *> shown = visible(name);
        return shown.isEmpty() ? nullptr : shown.first();
    }
    QStringList texts(const QString &name) const
    {
        QStringList list;
        for (QQuickItem *i : visible(name))
            list << i->property("text").toString();
        return list;
    }

    void click(QQuickItem *target)
    {
        QVERIFY(target);
        view_harness::clickCentre(_window, target);
    }

    QString screen() const { return _navigator->property("currentScreen").toString(); }
    QString sheet() const { return _navigator->property("sheet").toString(); }

    // Scrolls the page so that the item is in the window.
    void reveal(QQuickItem *target)
    {
        QQuickItem *scroller = item(QStringLiteral("premiumScroller"));
        QVERIFY(scroller && target);
        const QPointF top = target->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0));
        const double most = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
        scroller->setProperty("contentY", std::clamp(top.y() - 40, 0.0, most));
    }

    void showPremium()
    {
        if (!sheet().isEmpty()) {
            QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
            QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
        }
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, QStringLiteral("HomePage")),
                                  Q_ARG(QVariantMap, {}));
        QMetaObject::invokeMethod(_navigator, "push", Q_ARG(QString, QStringLiteral("PremiumPage")),
                                  Q_ARG(QVariantMap, {}));
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(QStringLiteral("premiumPage")).size(), 1);
        // Every entry has appeared.
        QTRY_COMPARE(visible(QStringLiteral("premiumPlan")).size(), qsizetype(dataPlans().size()));
        QTRY_COMPARE(item(QStringLiteral("premiumHaveKey"))->parentItem()->opacity(), 1.0);
        _opened.urls.clear();
    }

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_store.isValid());
        QVERIFY(view_harness::useStore(_store.path(), QStringLiteral("en"), 2));
        for (const char *scheme : {"https", "tg"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &_opened, "record");
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);
        QQmlComponent bridge(&_engine);
        bridge.setData("import QtQuick\nimport OrvikVpn\n"
                       "QtObject {\n"
                       "    property bool ready: false\n"
                       "    readonly property int listed: VpnService.listedCount\n"
                       "    Component.onCompleted: VpnService.init().then(() => ready = true)\n"
                       "}\n",
                       QUrl());
        _service.reset(bridge.create());
        QVERIFY2(_service, qPrintable(bridge.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(_service->property("ready").toBool(), 10000);
    }

    void cleanupTestCase()
    {
        for (const char *scheme : {"https", "tg"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        if (_window) {
            _window->close();
            QTRY_VERIFY(_window->close());
        }
    }

    void showsThePlans()
    {
        _window->resize(420, 760);
        showPremium();
        QCOMPARE(texts(QStringLiteral("premiumPlanLength")),
                 QStringList({"1 month", "2 months", "3 months", "6 months"}));
        QCOMPARE(texts(QStringLiteral("premiumPlanPrice")),
                 QStringList({"4,000 Ks", "7,000 Ks", "10,000 Ks", "18,000 Ks"}));
        const QString details = QStringLiteral("Unlimited data  \u00b7  1 device");
        QCOMPARE(texts(QStringLiteral("premiumPlanDetails")), QStringList({details, details, details, details}));
        QCOMPARE(texts(QStringLiteral("premiumStep")).last(),
                 QStringLiteral("Tap \"I already have a key\" and paste it"));
    }

    void buyOpensTheChat_data()
    {
        QTest::addColumn<int>("plan");
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("messengerInstalled");
        QTest::newRow("row, messenger installed") << 0 << "premiumPlan" << true;
        QTest::newRow("buy button, messenger installed") << 2 << "premiumBuy" << true;
        QTest::newRow("buy button, no messenger") << 3 << "premiumBuy" << false;
    }
    void buyOpensTheChat()
    {
        QFETCH(int, plan);
        QFETCH(QString, part);
        QFETCH(bool, messengerInstalled);
        _window->resize(1280, 720);
        showPremium();
        const QString message = PremiumRules::purchaseMessage(dataPlans().at(plan));
        const QString deepLink = PremiumRules::purchaseDeepLink(AppConfig::salesHandle(), message);
        const QString webLink =
            PremiumRules::purchaseWebLink(AppConfig::messengerWebHost(), AppConfig::salesHandle(), message);
        // The desktop's table of scheme handlers names the messenger only when it is installed;
        // the client opens no deep link that nothing handles.
        const FakeMimeTool desktop(messengerInstalled ? QStringList{QStringLiteral("tg")} : QStringList{});
        QQuickItem *target = visible(part).at(plan);
        reveal(target);
        // A tap near the row's left edge, away from its buy button.
        if (part == QLatin1String("premiumPlan")) {
            const QPointF p = target->mapToScene(QPointF(30, target->height() / 2));
            QTest::mouseClick(_window, Qt::LeftButton, {}, p.toPoint());
        } else {
            click(target);
        }
        QTRY_VERIFY(!_opened.urls.isEmpty());
        QCOMPARE(_opened.urls, messengerInstalled ? QStringList{deepLink} : QStringList{webLink});
        QCOMPARE(screen(), QStringLiteral("PremiumPage"));
    }

    // Plans scrolled up under the title bar are neither drawn over it nor take its presses: a
    // click on the back button goes back and buys nothing.
    void backButtonOverScrolledPlans()
    {
        _window->resize(420, 760);
        showPremium();
        QQuickItem *back = item(QStringLiteral("scaffoldBack"));
        QQuickItem *scroller = item(QStringLiteral("premiumScroller"));
        QQuickItem *plan = visible(QStringLiteral("premiumPlan")).first();
        QVERIFY(back && scroller && plan);
        const QPointF backCentre = back->mapToScene(QPointF(back->width() / 2, back->height() / 2));
        const auto *content = scroller->property("contentItem").value<QQuickItem *>();
        const QPointF planPoint = plan->mapToItem(content, QPointF(30, plan->height() / 2));
        const qreal scrollerTop = scroller->mapToScene(QPointF(0, 0)).y();
        scroller->setProperty("contentY", planPoint.y() - (backCentre.y() - scrollerTop));
        // The plan now lies under the back button.
        QTRY_VERIFY(plan->contains(plan->mapFromScene(backCentre)));
        QTest::mouseClick(_window, Qt::LeftButton, {}, backCentre.toPoint());
        QTRY_COMPARE(screen(), QStringLiteral("HomePage"));
        QVERIFY(_opened.urls.isEmpty());
    }

    // Closing the sheet without adding anything stays; adding a key returns to the home screen.
    void keyButtonAddsAKey()
    {
        _window->resize(420, 760);
        showPremium();
        reveal(item(QStringLiteral("premiumHaveKey")));
        click(item(QStringLiteral("premiumHaveKey")));
        QTRY_COMPARE(sheet(), QStringLiteral("AddConfigSheet"));
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QTRY_VERIFY(!item(QStringLiteral("sheetPanel")));
        QCOMPARE(screen(), QStringLiteral("PremiumPage"));

        const int listed = _service->property("listed").toInt();
        click(item(QStringLiteral("premiumHaveKey")));
        QTRY_COMPARE(sheet(), QStringLiteral("AddConfigSheet"));
        QTRY_VERIFY(item(QStringLiteral("addConfigClipboard")));
        QGuiApplication::clipboard()->setText(QStringLiteral("trojan://secret@key.example:443#BoughtKey"));
        QTRY_COMPARE(item(QStringLiteral("sheetPanel"))->y() + item(QStringLiteral("sheetPanel"))->height(),
                     double(_window->height()));
        click(item(QStringLiteral("addConfigClipboard")));
        QTRY_COMPARE(sheet(), QString());
        QTRY_COMPARE(screen(), QStringLiteral("HomePage"));
        QCOMPARE(_service->property("listed").toInt(), listed + 1);
    }
};

QTEST_MAIN(TestPremiumPage)
#include "tst_premium_page.moc"
