// The privacy policy, the terms, the about page, the licences page and its licence browser as a
// person reads them, in the real module, once in English and once in Burmese (one child process
// per language, each over a store of its own): the texts in the language shown, the section
// numbers kept under Burmese, every text whole inside its card, the first-line indent, scrolling
// to the end, and every bundled licence opened from the list.
//
// tst_legal_pages                 runs both languages as children
// tst_legal_pages --language my   runs one language (the child)

#include "build_config.h"
#include "view_harness.h"

#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtQuickTest/quicktest.h>

namespace {

QString language = QStringLiteral("en");

bool burmese()
{
    return language == QLatin1String("my");
}

bool hasMyanmar(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x1000 && c.unicode() <= 0x109F)
            return true;
    return false;
}

const QStringList privacyHeadings = {"1. About the app",
                                     "2. Stored on your device",
                                     "3. On our servers",
                                     "4. Ads",
                                     "5. Purchases",
                                     "6. Permissions",
                                     "7. Sharing",
                                     "8. Keeping and deleting data",
                                     "9. Children",
                                     "10. Security",
                                     "11. Your responsibility",
                                     "12. Third-party links",
                                     "13. Changes",
                                     "14. Contact"};
const QStringList termsHeadings = {"1. Purpose of the App",
                                   "2. Who may use it",
                                   "3. Free plan and Premium",
                                   "4. Acceptable use",
                                   "5. Payments",
                                   "6. Ads",
                                   "7. Service and Security Disclaimer",
                                   "8. Suspension",
                                   "9. Ownership",
                                   "10. Acceptance of the Privacy Policy",
                                   "11. Changes",
                                   "12. Contact"};

} // namespace

class TestLegalPages : public QObject
{
    Q_OBJECT

    QTemporaryDir _store;
    QQmlApplicationEngine _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;

    // The visible items called `name` under `root` in the scene (repeated and listed items are
    // not the QObject children of what lays them out, so the walk follows the scene).
    static QList<QQuickItem *> descendants(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> found;
        for (QQuickItem *child : root->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                found.append(child);
            found += descendants(child, name);
        }
        return found;
    }

    static QQuickItem *descendant(QQuickItem *root, const QString &name) { return descendants(root, name).value(0); }

    QQuickItem *item(const QString &name) const { return descendant(_window->contentItem(), name); }

    // The page on top and its items called `name`, in the order they are laid out.
    QList<QQuickItem *> itemsOnTop(const QString &page, const QString &name) const
    {
        const QList<QQuickItem *> pages = descendants(_window->contentItem(), page);
        if (pages.isEmpty())
            return {};
        QList<QQuickItem *> found = descendants(pages.last(), name);
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    static QStringList texts(const QList<QQuickItem *> &items)
    {
        QStringList list;
        for (QQuickItem *i : items)
            list << i->property("text").toString();
        return list;
    }

    QString currentScreen() const { return _navigator->property("currentScreen").toString(); }

    void click(QQuickItem *target)
    {
        view_harness::clickCentre(_window, target);
    }

    // Shows `page` alone; the pages it replaced are gone. A page's object is named as the page
    // with a lower-case first letter.
    void show(const QString &page)
    {
        QMetaObject::invokeMethod(_navigator, "reset", Q_ARG(QString, page), Q_ARG(QVariantMap, {}));
        QTRY_COMPARE(currentScreen(), page);
        const QString object = page.left(1).toLower() + page.mid(1);
        QTRY_COMPARE(_window->findChildren<QQuickItem *>(object).size(), 1);
        QTRY_VERIFY(_window->findChildren<QQuickItem *>(QStringLiteral("licenseBrowserPage")).isEmpty());
        QTRY_VERIFY(_window->findChildren<QQuickItem *>(QStringLiteral("licenseTextPage")).isEmpty());
    }

    // Moves `view` down a screen at a time, as the page-down of a scroll bar does, each time once
    // it has laid out what came into view (saving a picture of each screen where pictures are
    // kept); false when it never shows its end.
    bool scrollToEnd(QQuickItem *view, const QString &shotName)
    {
        for (int page = 0; page < 200 && !view->property("atYEnd").toBool(); ++page) {
            const qreal last = view->property("originY").toReal() + view->property("contentHeight").toReal() +
                               view->property("bottomMargin").toReal() - view->height();
            view->setProperty("contentY", std::min(last, view->property("contentY").toReal() + view->height() * 0.8));
            if (!QQuickTest::qWaitForPolish(view))
                return false;
            keepShot(QStringLiteral("%1_%2").arg(shotName).arg(page, 2, 10, QLatin1Char('0')));
        }
        return view->property("atYEnd").toBool();
    }

    // In its place: the page it is on has come in all the way.
    static bool settled(QQuickItem *item)
    {
        if (!item || item->mapToScene(QPointF()).x() != 0)
            return false;
        for (QQuickItem *i = item; i; i = i->parentItem())
            if (i->opacity() < 1)
                return false;
        return true;
    }

    // Only where pictures are kept: once the window has come to rest, its picture.
    void keepShot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QVERIFY(view_harness::waitForStill(_window));
        QVERIFY(_window->grabWindow().save(QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(name, language))));
    }

    // Every line of the text inside the item's width, nothing elided, and Burmese letters in a font
    // that has them.
    static void checkWhole(QQuickItem *text)
    {
        const QString shown = text->property("text").toString();
        QVERIFY2(text->property("contentWidth").toReal() <= text->width() + 0.5, qPrintable(shown));
        QVERIFY2(!text->property("truncated").toBool(), qPrintable(shown));
        const QFontMetricsF metrics(text->property("font").value<QFont>());
        for (const QChar c : shown)
            if (c.unicode() >= 0x1000 && c.unicode() <= 0x109F)
                QVERIFY2(metrics.inFont(c), qPrintable(shown));
    }

    // The first column of the first line where the text's colour shows, from the item's left edge:
    // a column with a few pixels of it, so a star of the background behind does not count.
    int inkStart(QQuickItem *text)
    {
        const QImage shot = _window->grabWindow();
        const qreal ratio = shot.devicePixelRatio();
        const QPointF topLeft = text->mapToScene(QPointF(0, 0));
        const QColor ink = text->property("color").value<QColor>();
        const qreal lineHeight = text->height() / std::max(1, text->property("lineCount").toInt());
        for (int x = 0; x < int(text->width()); ++x) {
            int inked = 0;
            for (int y = 1; y < int(lineHeight) - 1; ++y) {
                const QPoint p = ((topLeft + QPointF(x, y)) * ratio).toPoint();
                if (view_harness::distance(shot.pixel(p), ink.rgb()) <= 48)
                    ++inked;
            }
            if (inked >= 4)
                return x;
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(_store.isValid());
        QVERIFY(view_harness::useStore(_store.path(), language, 2));
        _window = view_harness::loadMain(_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);
        QTRY_VERIFY(item(QStringLiteral("orvikVpnApp")));
    }

    void init() { view_harness::failOnQmlWarnings(); }

    void cleanupTestCase()
    {
        if (_window) {
            _window->close();
            QTRY_VERIFY(_window->close());
        }
    }

    void legalPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("englishTitle");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("introStart");
        QTest::addColumn<QString>("footerStart");
        QTest::newRow("privacy") << "PrivacyPolicyPage"
                                 << "privacyPolicyPage"
                                 << "Privacy Policy" << privacyHeadings << "Last updated: "
                                 << "By using ORVIK VPN you accept this Privacy Policy";
        QTest::newRow("terms") << "TermsOfServicePage"
                               << "termsOfServicePage"
                               << "Terms of Service" << termsHeadings << "Effective: "
                               << "By using ORVIK VPN you confirm";
    }

    void legalPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, object);
        QFETCH(QString, englishTitle);
        QFETCH(QStringList, headings);
        QFETCH(QString, introStart);
        QFETCH(QString, footerStart);
        show(page);
        QTRY_VERIFY(!itemsOnTop(object, "legalHeading").isEmpty());

        const QString title = item(QStringLiteral("scaffoldTitle"))->property("text").toString();
        const QStringList shown = texts(itemsOnTop(object, "legalHeading"));
        QCOMPARE(shown.size(), headings.size());
        const QString intro = texts(itemsOnTop(object, "indentedParagraph")).value(0);
        const QString footer = item(QStringLiteral("legalFooter"))->property("text").toString();
        if (burmese()) {
            QVERIFY(hasMyanmar(title));
            // The same numbers, then the Burmese title.
            for (qsizetype i = 0; i < headings.size(); ++i) {
                const QString number = headings[i].section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
                QVERIFY2(shown[i].startsWith(number) && hasMyanmar(shown[i]), qPrintable(shown[i]));
            }
            QVERIFY(hasMyanmar(intro) && !intro.contains(introStart));
            QVERIFY(hasMyanmar(footer) && !footer.contains(QLatin1Char('\n')));
        } else {
            QCOMPARE(title, englishTitle);
            QCOMPARE(shown, headings);
            QVERIFY2(intro.startsWith(introStart) && !hasMyanmar(intro), qPrintable(intro));
            QVERIFY2(footer.startsWith(footerStart) && !hasMyanmar(footer), qPrintable(footer));
        }
        // The contact section is the same in both languages: the address and the sales account.
        const QList<QQuickItem *> bodies = itemsOnTop(object, "legalBody");
        QCOMPARE(bodies.last()->property("text").toString(),
                 BuildConfig::supportEmail + QStringLiteral("\n@") + BuildConfig::salesHandle);

        // Every text whole, and every card as tall as what it holds.
        for (QQuickItem *text : itemsOnTop(object, "indentedParagraph") + itemsOnTop(object, "legalHeading"))
            checkWhole(text);
        for (QQuickItem *card : itemsOnTop(object, "legalSection")) {
            const QQuickItem *body = descendant(card, QStringLiteral("legalBody"));
            QVERIFY(body->mapToItem(card, QPointF(0, body->height())).y() <= card->height());
        }

        // The intro's running text starts 28 in; the contact lines start at the edge.
        QQuickItem *introText = itemsOnTop(object, "indentedParagraph").value(0);
        QVERIFY(introText);
        const int introInk = inkStart(introText);
        QVERIFY2(introInk >= 28 && introInk < 40, qPrintable(QString::number(introInk)));

        QQuickItem *scroller = item(QStringLiteral("legalScroller"));
        QVERIFY(scroller);
        QVERIFY(scrollToEnd(scroller, page));
        QQuickItem *contact = descendant(itemsOnTop(object, "legalBody").last(), QStringLiteral("indentedParagraph"));
        QVERIFY(contact);
        QVERIFY(inkStart(contact) < 10);
        // The footer is on screen at the end.
        QQuickItem *foot = item(QStringLiteral("legalFooter"));
        const qreal footBottom = foot->mapToItem(scroller, QPointF(0, foot->height())).y();
        QVERIFY2(footBottom <= scroller->height(), qPrintable(QString::number(footBottom)));
    }

    void aboutPage()
    {
        show(QStringLiteral("AboutPage"));
        QTRY_COMPARE(itemsOnTop("aboutPage", "aboutSectionTitle").size(), 5);
        const QStringList titles = texts(itemsOnTop("aboutPage", "aboutSectionTitle"));
        if (burmese()) {
            for (const QString &t : titles)
                QVERIFY2(hasMyanmar(t), qPrintable(t));
        } else {
            QCOMPARE(titles, QStringList({"Who we are", "Our aim", "What ORVIK VPN offers", "Supported protocols",
                                          "Responsibility"}));
        }
        // The offers are a bullet list: five lines, no indent.
        const QList<QQuickItem *> bodies = itemsOnTop("aboutPage", "aboutSectionBody");
        QCOMPARE(bodies.size(), 5);
        const QString offers = bodies[2]->property("text").toString();
        QCOMPARE(offers.count(QStringLiteral("• ")), 5);
        QCOMPARE(offers.count(QLatin1Char('\n')), 4);
        if (!burmese())
            QVERIFY(offers.contains(QStringLiteral("one-tap \"fastest server\"")));

        QCOMPARE(item("aboutTelegram")->property("value").toString(), QLatin1Char('@') + BuildConfig::channelName);
        QCOMPARE(item("aboutEmail")->property("value").toString(), BuildConfig::supportEmail);
        QCOMPARE(item("aboutVersion")->property("value").toString(), QStringLiteral("1.0.0"));
        const QString rights = item("aboutRights")->property("text").toString();
        QVERIFY2(rights.contains(QString::number(QDate::currentDate().year())), qPrintable(rights));
        QCOMPARE(hasMyanmar(item("aboutTagline")->property("text").toString()), burmese());

        QQuickItem *scroller = item(QStringLiteral("aboutScroller"));
        // The cards have risen into place.
        QTRY_VERIFY_WITH_TIMEOUT(itemsOnTop("aboutPage", "aboutSection").last()->parentItem()->opacity() == 1.0, 3000);
        for (QQuickItem *text :
             itemsOnTop("aboutPage", "indentedParagraph") + itemsOnTop("aboutPage", "aboutSectionTitle"))
            checkWhole(text);
        QVERIFY(scrollToEnd(scroller, QStringLiteral("AboutPage")));
        QQuickItem *foot = item(QStringLiteral("aboutRights"));
        QVERIFY(foot->mapToItem(scroller, QPointF(0, foot->height())).y() <= scroller->height());
    }

    void licensesPage()
    {
        show(QStringLiteral("LicensesPage"));
        QTRY_VERIFY(item("viewAllLicenses"));
        const QStringList main = texts(itemsOnTop("licensesPage", "mainComponent"));
        for (const char *component : {"Qt ", "QCoro", "nlohmann-json", "zlib", "Xray core", "Noto"})
            QVERIFY2(main.filter(QLatin1String(component)).size() >= 1, component);
#ifdef Q_OS_LINUX
        // The core that runs on Linux, and the serif face of the splash screen under the fonts.
        QVERIFY(!main.filter(QStringLiteral("V2Ray")).isEmpty());
#endif
        QVERIFY(!main.filter(QStringLiteral("Noto Serif")).isEmpty());
        QVERIFY(main.filter(QStringLiteral("Qt ")).first().endsWith(QStringLiteral("LGPL-3.0")));
        QVERIFY(
            item("toolkitLicenseHeading")->property("text").toString().contains("GNU Lesser General Public License"));
        const QString licence = item("toolkitLicenseText")->property("text").toString();
        QVERIFY(licence.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
        QVERIFY(licence.contains(QStringLiteral("Version 3, 29 June 2007")));
        QCOMPARE(item("licensesContact")->property("text").toString(), BuildConfig::supportEmail);
        QCOMPARE(hasMyanmar(item("licensesIntro")->property("text").toString()), burmese());
        for (QQuickItem *text : itemsOnTop("licensesPage", "mainComponent"))
            checkWhole(text);
        keepShot(QStringLiteral("LicensesPage"));
        QVERIFY(scrollToEnd(item(QStringLiteral("licensesScroller")), QStringLiteral("LicensesPage")));
    }

    void licenceBrowser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("Qt Base") << "Core, GUI, Network"
                                 << "The Qt Company";
        QTest::newRow("QCoro") << "QCoro"
                               << "Daniel Vrátil";
        QTest::newRow("nlohmann-json") << "nlohmann-json"
                                       << "Niels Lohmann";
        QTest::newRow("zlib") << "zlib"
                              << "Jean-loup Gailly";
        QTest::newRow("Xray core") << "Xray core"
                                   << "Mozilla Public License Version 2.0";
        QTest::newRow("fonts") << "Noto Sans"
                               << "SIL Open Font License";
        QTest::newRow("own assets") << "icons and images"
                                    << "Assets and their licences";
        QTest::newRow("toolkit licence, whole") << "GNU Lesser General Public License"
                                                << "GNU GENERAL PUBLIC LICENSE";
    }

    void licenceBrowser()
    {
        QFETCH(QString, name);
        QFETCH(QString, phrase);
        show(QStringLiteral("LicensesPage"));
        QTRY_VERIFY(item("viewAllLicenses"));
        click(item("viewAllLicenses"));
        QTRY_COMPARE(currentScreen(), QStringLiteral("LicenseBrowserPage"));
        QTRY_VERIFY(item("licenseBrowserName"));
        QTRY_VERIFY(settled(itemsOnTop("licenseBrowserPage", "licenseList").value(0)));
        QCOMPARE(item("licenseBrowserName")->property("text").toString(), QStringLiteral("ORVIK VPN"));
        QCOMPARE(item("licenseBrowserVersion")->property("text").toString(), QStringLiteral("1.0.0"));

        // Scroll the list until the component's row is in view, and open it.
        QQuickItem *list = item(QStringLiteral("licenseList"));
        QQuickItem *row = nullptr;
        for (int turn = 0; turn < 60 && !row; ++turn) {
            for (QQuickItem *entry : itemsOnTop("licenseBrowserPage", "licenseEntry")) {
                const QString entryName =
                    descendant(entry, QStringLiteral("licenseEntryName"))->property("text").toString();
                const qreal bottom = entry->mapToItem(list, QPointF(0, entry->height())).y();
                if (entryName.contains(name) && entry->mapToItem(list, QPointF()).y() >= 0 && bottom <= list->height())
                    row = entry;
            }
            if (!row) {
                list->setProperty("contentY", list->property("contentY").toReal() + list->height() / 3);
                QVERIFY(QQuickTest::qWaitForPolish(list));
            }
        }
        QVERIFY2(row, qPrintable(name));
        keepShot(QStringLiteral("LicenseBrowserPage"));
        click(row);
        QTRY_COMPARE(currentScreen(), QStringLiteral("LicenseTextPage"));
        QTRY_VERIFY(settled(item(QStringLiteral("licenseText"))));
        QTRY_VERIFY(texts(itemsOnTop("licenseTextPage", "scaffoldTitle")).value(0).contains(name));
        QQuickItem *text = item(QStringLiteral("licenseText"));
        QVERIFY(text);
        QString whole;
        // The paragraphs are the module's value type: its text property, read through its meta-object.
        for (const QVariant &p : text->property("model").toList()) {
            const QMetaObject *type = p.metaType().metaObject();
            QVERIFY(type);
            whole += type->property(type->indexOfProperty("text")).readOnGadget(p.constData()).toString() +
                     QLatin1Char('\n');
        }
        QVERIFY2(whole.contains(phrase), qPrintable(name));
        keepShot(QStringLiteral("LicenseTextPage_") + QString(QTest::currentDataTag()).replace(' ', '_'));
        QVERIFY(scrollToEnd(text, QStringLiteral("LicenseTextPage")));
        QVERIFY(QMetaObject::invokeMethod(_navigator, "pop"));
        QTRY_COMPARE(currentScreen(), QStringLiteral("LicenseBrowserPage"));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--language") == 0) {
        language = QString::fromLatin1(argv[2]);
        TestLegalPages test;
        QStringList arguments = app.arguments();
        arguments.remove(1, 2);
        return QTest::qExec(&test, arguments);
    }
    // One child per language: the module reads the language once, from the store it starts with.
    int failures = 0;
    for (const char *lang : {"en", "my"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--language", lang});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}

#include "tst_legal_pages.moc"
