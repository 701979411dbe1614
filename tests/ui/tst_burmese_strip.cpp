// Draws every Burmese text of the client the way screens do (the OrvikVpn module from the run
// tree, its Localizer's font and line height, qsTrId lookups) and checks that each is drawn whole:
// the font has every glyph and no glyph reaches outside its text item. The strips are saved to
// screens/l10n/ in the run tree for people to look at.

#include "core/app_config.h"
#include "l10n/app_texts.h"
#include "store/preference_store.h"
#include "view_harness.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *const stripQml = R"(
import QtQuick
import QtQuick.Window
import OrvikVpn

Window {
    id: window
    property var keys: []
    property string tagline
    property bool dark: false
    readonly property color ink: dark ? "#F5F5F7" : "#0A1628"
    width: 840; height: 900; visible: true
    color: dark ? "#000000" : "#FFFFFF"

    Component.onCompleted: AppEntry.start()

    Loader {
        active: AppEntry.ready
        sourceComponent: Flow {
            objectName: "strip"
            width: window.width
            padding: 20
            spacing: 0
            Repeater {
                model: window.keys.concat(["", "", "!!squeezed"])
                delegate: Column {
                    required property string modelData
                    required property int index
                    width: 400
                    spacing: 8
                    bottomPadding: 10
                    Text {
                        text: modelData
                        color: "#8E8E96"
                        font.pixelSize: 10
                        height: 16
                    }
                    Text {
                        objectName: modelData.startsWith("!!") ? "squeezed" : "burmese"
                        property string key: modelData
                        width: 380
                        wrapMode: Text.Wrap
                        text: modelData === "" ? (index === window.keys.length ? window.tagline
                                                                                 : Localizer.languageName("my"))
                            : modelData.startsWith("!!") ? qsTrId("welcome") : qsTrId(modelData)
                        color: window.ink
                        font.family: Localizer.fontFamily
                        font.pixelSize: 15
                        lineHeight: Localizer.lineHeight
                        // The control: a box of the font's size, as a careless badge might draw it.
                        height: modelData.startsWith("!!") ? font.pixelSize : implicitHeight
                    }
                }
            }
        }
    }
}
)";

// Rows of the item's own width just above and below it that hold ink: a glyph drawn outside its
// text item, which a screen clips or draws over.
int inkOutside(const QImage &shot, const QQuickItem *item, QRgb background)
{
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const int band = 5;
    int rows = 0;
    for (int y : {int(r.top()) - band, int(r.bottom()) + 1}) {
        for (int dy = 0; dy < band; ++dy) {
            bool ink = false;
            for (int x = int(r.left()); x < int(r.right()) && !ink; ++x) {
                const QRgb p = shot.pixel(x, y + dy);
                ink = qAbs(qGray(p) - qGray(background)) > 60;
            }
            rows += ink ? 1 : 0;
        }
    }
    return rows;
}

// Items under `root` with the object name, in the visual tree (a Repeater's items are not QObject
// children of their view).
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            found.append(child);
        found += itemsNamed(child, name);
    }
    return found;
}

} // namespace

class TestBurmeseStrip : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;

private Q_SLOTS:
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        QFile file(QDir(_prefs.path()).filePath(QString::fromLatin1(PreferenceStore::fileName)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"orvikvpn.locale\":\"my\"}");
        file.close();
        qputenv("ORVIKVPN_PREFS_DIR", _prefs.path().toUtf8());
        qputenv("LOCALAPPDATA", _prefs.path().toUtf8());
    }

    void burmeseTextsAreDrawnWhole()
    {
        const QString runTree = qEnvironmentVariable("ORVIK_RUN_TREE");
        QVERIFY2(!runTree.isEmpty(), "ORVIK_RUN_TREE is not set");
        QQmlApplicationEngine engine;
        engine.addImportPath(QDir(runTree).filePath(QStringLiteral("data/qml")));
        engine.setInitialProperties({{QStringLiteral("keys"), AppTexts::keys()},
                                     {QStringLiteral("tagline"), AppConfig::taglineFor(QStringLiteral("my"))}});
        engine.loadData(stripQml);
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);

        QQuickItem *strip = nullptr;
        QTRY_VERIFY((strip = window->findChild<QQuickItem *>(QStringLiteral("strip"))));
        const QList<QQuickItem *> texts = itemsNamed(strip, QStringLiteral("burmese"));
        QCOMPARE(texts.size(), AppTexts::keys().size() + 2);
        // The stored language reached the module's localizer, and with it the Burmese font.
        const QString family = texts.first()->property("font").value<QFont>().family();
        QVERIFY2(family != QGuiApplication::font().family(), qPrintable(family));
        QCOMPARE(QFontInfo(QFont(family)).family(), family); // installed, not a substitute

        QFont font(family);
        font.setPixelSize(15);
        const QRawFont raw = QRawFont::fromFont(font);
        for (QQuickItem *text : texts) {
            const QString shown = text->property("text").toString();
            const QString key = text->property("key").toString();
            QVERIFY2(shown != key && !shown.isEmpty(), qPrintable(key));
            for (const QChar c : shown)
                if (c.unicode() >= 0x1000 && c.unicode() <= 0x109F)
                    QVERIFY2(raw.supportsCharacter(c), qPrintable(key + QStringLiteral(": no glyph for ") + c));
        }

        window->resize(840, int(strip->height()) + 20);
        for (bool dark : {false, true}) {
            window->setProperty("dark", dark);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            const QImage shot = window->grabWindow();
            QVERIFY(!shot.isNull());
            const QDir dir(QDir(runTree).filePath(QStringLiteral("screens/l10n")));
            QVERIFY(dir.mkpath(QStringLiteral(".")));
            // In pages a person can read at full size.
            const int pageHeight = 900;
            for (int page = 0; page * pageHeight < shot.height(); ++page) {
                const QString name = QStringLiteral("burmese_%1_%2.png").arg(dark ? "dark" : "light").arg(page + 1);
                QVERIFY(shot.copy(0, page * pageHeight, shot.width(), pageHeight).save(dir.filePath(name)));
            }

            const QRgb background = dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            for (QQuickItem *text : texts)
                QVERIFY2(inkOutside(shot, text, background) == 0, qPrintable(text->property("key").toString()));
            // The detector does see glyphs that leave their item: a box as high as the font size has them.
            const QList<QQuickItem *> squeezed = itemsNamed(strip, QStringLiteral("squeezed"));
            QCOMPARE(squeezed.size(), 1);
            QVERIFY(inkOutside(shot, squeezed.first(), background) > 0);
        }
        QTRY_VERIFY(window->close());
    }
};

QTEST_MAIN(TestBurmeseStrip)
#include "tst_burmese_strip.moc"
