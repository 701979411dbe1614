// QR codes on the screens, as a person uses them: a link shown as a code that reads back from
// the rendered window, and the add-server sheet importing servers from a copied picture and from
// a picture file chosen in the file dialog, with the usual toasts and error lines.

#include "intake/qr_reader.h"
#include "l10n/burmese_syllables.h"
#include "qr_pictures.h"
#include "sample_links.h"
#include "view_harness.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The store is shared by every test in the run, so each link is a new server only once. The first
// two rows of copiedPictures add A with B, then C; its "known server" row needs A already there,
// and D stays unused until pictureFiles. The part after # is the name that the toasts show.
const QString linkA = QStringLiteral("trojan://secret@qa.example:443#PictureA");
const QString linkB = QStringLiteral("trojan://secret@qb.example:443#PictureB");
const QString linkC = QStringLiteral("trojan://secret@qc.example:443#PictureC");
const QString linkD = QStringLiteral("trojan://secret@qd.example:443#PictureD");
const QString ready = QStringLiteral(u"Selected – just tap Connect");

// Called while test data is being built. QVERIFY leaves by a plain return, which a function
// returning a QImage cannot use, so a missing code ends the whole run through qFatal.
QImage code(const QString &text, int scale = 5)
{
    QImage picture = qr_pictures::encoded(text, scale);
    if (picture.isNull())
        qFatal("the qrencode command is missing or failed");
    return picture;
}

} // namespace

// Drives the loaded main window through its navigator object: open() brings up a sheet, tap()
// clicks in it, and the result is read back from the navigator's properties, the sheet's items and
// the probe's server count. initTestCase() loads the window once and the tests share it, along
// with the store and the clipboard. Each test therefore sets the clipboard it needs and compares
// counts with values read just before its action.
class TestQrCodeSheets : public QObject
{
    Q_OBJECT

    QTemporaryDir _prefs;
    // Holds the files written by pictureFiles_data() until pictureFiles() has read them; the
    // directory is removed with this object.
    QTemporaryDir _pictures;
    // Created in initTestCase() after the store is set up. It is declared before _probe, so the
    // probe, which was created in this engine, is destroyed first.
    std::unique_ptr<QQmlApplicationEngine> _engine;
    QQuickWindow *_window = nullptr;
    QObject *_navigator = nullptr;
    std::unique_ptr<QObject> _probe;

    int listed() { return _probe->property("listed").toInt(); }
    QString sheetName() { return _navigator->property("sheet").toString(); }
    // Comparing this number before and after an action tells a new toast from an older one that
    // has the same words.
    int toastSerial() { return _navigator->property("toastSerial").toInt(); }

    // Finds hidden items too and returns null when there is none; use shown() when the item must
    // also be visible.
    QQuickItem *find(const char *name) { return _window->findChild<QQuickItem *>(QLatin1String(name)); }
    bool shown(const char *name)
    {
        QQuickItem *item = find(name);
        return item && item->isVisible();
    }
    // Gives an empty string while the error item is hidden or absent, so text left in a hidden
    // item is not taken for a current error.
    QString errorLine()
    {
        return shown("addConfigError") ? find("addConfigError")->property("text").toString() : QString();
    }

    // Opens a sheet as the screens do and waits until it has slid in.
    void open(const QString &name, const char *objectName, const QVariantMap &properties = {})
    {
        // Any sheet still open from an earlier test is closed first, and the wait for its item to
        // go keeps the search below from finding the old one.
        QVERIFY(QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue())));
        QTRY_VERIFY(!find(objectName));
        QVERIFY(QMetaObject::invokeMethod(_navigator, "openSheet", Q_ARG(QString, name), Q_ARG(QVariantMap, properties),
                                          Q_ARG(QJSValue, QJSValue())));
        QTRY_VERIFY(find(objectName));
        auto *panel = _window->findChild<QQuickItem *>(QStringLiteral("sheetPanel"));
        QVERIFY(panel);
        // The slide has ended when the panel's bottom edge meets the window's: in a window 720
        // high, a panel 500 high must reach y 220. tap() works out its point from the current
        // position, so a click during the slide could miss.
        QTRY_COMPARE(panel->y() + panel->height(), qreal(_window->height()));
    }

    // The click goes through the window at the item's centre, so it takes the same path as a real
    // press. An item 200 by 40 whose corner is at (110, 300) is clicked at (210, 320).
    void tap(const char *name)
    {
        QQuickItem *item = find(name);
        QVERIFY2(item && item->isVisible(), name);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Imports finish after the click returns, so this waits up to ten seconds for the sheet to
    // close. The serial must then have grown by exactly one: a second toast fails the test as
    // surely as none. Read serialBefore before the tap.
    void expectToast(int serialBefore, const QString &title, const QString &subtitle)
    {
        QTRY_COMPARE_WITH_TIMEOUT(sheetName(), QString(), 10000);
        QCOMPARE(toastSerial(), serialBefore + 1);
        QCOMPARE(_navigator->property("toastTitle").toString(), title);
        QCOMPARE(_navigator->property("toastSubtitle").toString(), subtitle);
    }

    // A null picture means an empty clipboard, which is how a row or a test asks for "nothing
    // copied".
    static void copyPicture(const QImage &picture)
    {
        if (picture.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setImage(picture);
    }

    // The suffix of the name picks the file format, so "photo.jpg" goes through lossy compression
    // and "plain.png" does not.
    QString savedPicture(const QString &name, const QImage &picture)
    {
        const QString path = _pictures.filePath(name);
        if (!picture.save(path))
            qFatal("cannot write a test picture");
        return path;
    }

    // The QR row opened the sheet's file dialog; the file is chosen. Qt's own dialog (there is no
    // native one offscreen) keeps its choice out of reach of a test, so the dialog is closed and
    // the sheet gets the file as the dialog's accept handler hands it over.
    void choose(const QString &path)
    {
        QObject *dialog = _window->findChild<QObject *>(QStringLiteral("addConfigPictureDialog"));
        QVERIFY(dialog);
        // Waiting for the dialog proves that the tap on the row led to it; without this, the
        // direct call below would pass even if the row did nothing.
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QVERIFY(QMetaObject::invokeMethod(find("addConfigSheet"), "fromPictureFile",
                                          Q_ARG(QUrl, QUrl::fromLocalFile(path))));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row.
    void init() { view_harness::failOnQmlWarnings(); }

    void initTestCase()
    {
        QVERIFY(_prefs.isValid());
        QVERIFY(_pictures.isValid());
        QVERIFY(view_harness::useStore(_prefs.path(), QStringLiteral("en"), 2));
        _engine = std::make_unique<QQmlApplicationEngine>();
        _window = view_harness::loadMain(*_engine);
        QVERIFY2(_window, "the module did not load (is ORVIK_RUN_TREE set?)");
        QVERIFY(QTest::qWaitForWindowExposed(_window));
        _navigator = _window->property("navigator").value<QObject *>();
        QVERIFY(_navigator);

        QQmlComponent component(_engine.get());
        // The probe is created in the window's own engine because QML singletons exist once per
        // engine; in another engine it would not watch the VpnService that the screens use. The
        // binding keeps listed up to date, and ready turns true once the promise from init()
        // resolves.
        component.setData("import QtQml\nimport OrvikVpn\n"
                          "QtObject {\n"
                          "    property int listed: VpnService.listedCount\n"
                          "    property bool ready: false\n"
                          "    function start() { VpnService.init().then(r => ready = true) }\n"
                          "}\n",
                          QUrl());
        _probe.reset(component.create());
        QVERIFY2(_probe, qPrintable(component.errorString()));
        QVERIFY(QMetaObject::invokeMethod(_probe.get(), "start"));
        QTRY_VERIFY_WITH_TIMEOUT(_probe->property("ready").toBool(), 10000);
        // Imports are checked by the change in this count, so the servers listed at the start must
        // have arrived before any test reads it.
        QTRY_VERIFY_WITH_TIMEOUT(listed() >= 1, 10000);
    }

    void cleanupTestCase()
    {
        _window->close();
        // QTRY_VERIFY calls close() again, with events handled between tries, until it returns
        // true, so a window that puts off its first close still gets to finish.
        QTRY_VERIFY(_window->close());
    }

    // The code on screen reads back as the link, and its modules are sharp: only pure black
    // and white inside the code.
    void shownCodeReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("short link") << linkA;
        QTest::newRow("subscription URL") << QStringLiteral("https://sub.example/s/abc123?token=xyz");
        QTest::newRow("long link") << sample::link(6);
    }

    void shownCodeReadsBack()
    {
        QFETCH(QString, text);
        open(QStringLiteral("QrCodeSheet"), "qrCodeSheet",
             {{QStringLiteral("text"), text}, {QStringLiteral("title"), QStringLiteral("Tokyo 1")}});
        QCOMPARE(find("qrCodeTitle")->property("text").toString(), QStringLiteral("Tokyo 1"));
        QVERIFY(shown("qrCodeCard"));
        QCOMPARE(find("qrCodeHint")->property("text").toString(),
                 QStringLiteral("Scan this code with the camera of another device"));

        const QImage shot = _window->grabWindow();
        // The whole list is compared, so the window must hold exactly one readable code.
        QCOMPARE(QrReader::read(shot), QStringList{text});

        QQuickItem *qr = find("qrCode");
        QVERIFY(qr->property("drawn").toBool());
        const QRectF area = qr->mapRectToScene(QRectF(0, 0, qr->width(), qr->height()));
        const qreal ratio = _window->effectiveDevicePixelRatio();
        // The grabbed image is in device pixels while the item is measured in logical ones. With a
        // ratio of 1.25, an item at x 101 and 200 wide spans 126.25 to 376.25, which
        // toAlignedRect() widens to pixels 126 to 376. The intersection keeps the loop inside the
        // image.
        const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & shot.rect();
        QVERIFY(!pixels.isEmpty());
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb p = shot.pixel(x, y);
                // Smoothing or a fractional scale would leave grey pixels at the module edges. A
                // scanner may still read such a code, so the read above does not catch this.
                if (p != qRgb(0, 0, 0) && p != qRgb(255, 255, 255))
                    QFAIL(qPrintable(QStringLiteral("blurred module at %1,%2: %3").arg(x).arg(y).arg(p, 8, 16)));
            }
    }

    // A text no code can hold says so instead of drawing a code.
    void tooLongForACode()
    {
        // The text is 18 + 3000 = 3018 characters, beyond the 2953 bytes that the largest QR code
        // holds at its lowest error correction.
        open(QStringLiteral("QrCodeSheet"), "qrCodeSheet",
             {{QStringLiteral("text"), QStringLiteral("https://x.example/") + QString(3000, QLatin1Char('a'))},
              {QStringLiteral("title"), QStringLiteral("Huge")}});
        QVERIFY(!shown("qrCodeCard"));
        QVERIFY(!find("qrCode")->property("drawn").toBool());
        QCOMPARE(find("qrCodeHint")->property("text").toString(), QStringLiteral("Too long to show as a QR code"));
    }

    // Pictures on the clipboard, through either row: every code imported at once, the usual
    // toast or error line.
    void copiedPictures_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("error");

        // Both codes are added by one tap, and the toast's second line names only the first of
        // them.
        QTest::newRow("two codes through the clipboard row")
            << "addConfigClipboard"
            << qr_pictures::composed({800, 420}, {{code(linkA), {20, 30}}, {code(linkB), {430, 60}}}) << 2
            << "2 server(s) added" << QStringLiteral("PictureA · ") + ready << "";
        QTest::newRow("turned code through the QR row")
            << "addConfigQrPicture" << qr_pictures::rotated(code(linkC), 25) << 1 << "1 server(s) added"
            << QStringLiteral("PictureC · ") + ready << "";
        // Relies on the first row having added A. Nothing is added, yet this counts as a success:
        // the error is empty, so a toast is expected.
        QTest::newRow("known server") << "addConfigQrPicture" << qr_pictures::blurred(code(linkA, 8), 3) << 0
                                      << "Already added" << QStringLiteral("PictureA · ") + ready << "";
        QImage blank(600, 400, QImage::Format_RGB32);
        blank.fill(Qt::darkCyan);
        QTest::newRow("no code, QR row") << "addConfigQrPicture" << blank << 0 << ""
                                         << ""
                                         << "No QR code found in the picture";
        QTest::newRow("no code, clipboard row") << "addConfigClipboard" << blank << 0 << ""
                                                << ""
                                                << "No QR code found in the picture";
        // A null image clears the clipboard, unlike the blank picture above, which is a real
        // picture without a code; the two give different error lines.
        QTest::newRow("nothing copied") << "addConfigClipboard" << QImage() << 0 << ""
                                        << ""
                                        << "Clipboard is empty";
    }

    void copiedPictures()
    {
        QFETCH(QString, row);
        QFETCH(QImage, picture);
        QFETCH(int, added);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, error);
        copyPicture(picture);
        open(QStringLiteral("AddConfigSheet"), "addConfigSheet");
        const int before = listed();
        const int serial = toastSerial();
        tap(row.toLatin1().constData());
        // An empty error column selects the toast path. Otherwise the sheet must stay open with
        // its choices still visible and no toast shown, so that the user can try again.
        if (error.isEmpty()) {
            expectToast(serial, title, detail);
        } else {
            QTRY_COMPARE(errorLine(), error);
            QCOMPARE(sheetName(), QStringLiteral("AddConfigSheet"));
            QVERIFY(shown("addConfigChoices"));
            QCOMPARE(toastSerial(), serial);
        }
        QCOMPARE(listed(), before + added);
    }

    // With no picture copied, the QR row asks for a picture file.
    void pictureFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("error");
        QTest::newRow("photo of a code") << savedPicture("photo.jpg", qr_pictures::rotated(code(linkD, 6), -10)) << 1
                                         << "";
        QTest::newRow("picture without a code") << savedPicture("plain.png", qr_pictures::composed({300, 200}, {})) << 0
                                                << "No QR code found in the picture";
        // The path is never written, so opening it fails.
        QTest::newRow("not a picture") << _pictures.filePath("missing.png") << 0 << "The picture could not be opened";
    }

    void pictureFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, added);
        QFETCH(QString, error);
        // Clears any picture left by copiedPictures; with one on the clipboard, the QR row would
        // import that and open no dialog.
        copyPicture({});
        open(QStringLiteral("AddConfigSheet"), "addConfigSheet");
        const int before = listed();
        const int serial = toastSerial();
        tap("addConfigQrPicture");
        choose(file);
        if (error.isEmpty()) {
            expectToast(serial, QStringLiteral("1 server(s) added"), QStringLiteral("PictureD · ") + ready);
        } else {
            QTRY_COMPARE(errorLine(), error);
            QCOMPARE(toastSerial(), serial);
        }
        QCOMPARE(listed(), before + added);
    }

    // A name too long for one line, in the sheet's title and in a toast, breaks only where a
    // Burmese syllable starts, never inside one.
    void burmeseTitlesBreakBetweenSyllables()
    {
        const QString name = QStringLiteral(u"ပွင့်လင်းရင်းမြစ်ဆော့ဖ်ဝဲများဖြင့်တည်ဆောက်ထားသည့်ဆာဗာအသိုက်အဝန်းကိုကျေးဇူးတင်ပါသည်");
        const QList<qsizetype> syllables = BurmeseSyllables::boundaries(name);
        // The text item of that name which shows the name, once there is one.
        const auto showing = [&](const QString &objectName) -> QQuickItem * {
            // Several items can share the object name, and the shown text has line separators put
            // into it, so they are taken out of a copy before it is compared with the plain name.
            for (QQuickItem *item : _window->findChildren<QQuickItem *>(objectName))
                if (item->property("text").toString().remove(QChar::LineSeparator) == name)
                    return item;
            return nullptr;
        };
        const auto checkBreaks = [&](const QString &objectName) {
            QTRY_VERIFY2(showing(objectName), qPrintable(objectName));
            const QString shown = showing(objectName)->property("text").toString();
            // Without at least one break the loop below would check nothing and pass.
            QVERIFY2(shown.contains(QChar::LineSeparator), qPrintable(shown));
            qsizetype breaks = 0;
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (shown.at(i) != QChar::LineSeparator)
                    continue;
                // Turns a position in the shown text into one in the plain name by taking off the
                // separators already passed. With separators at 5 and 11, the breaks fall at 5 - 0
                // = 5 and 11 - 1 = 10.
                const qsizetype at = i - breaks++;
                QVERIFY2(syllables.contains(at), qPrintable(BurmeseSyllables::marked(name.left(at)) + " / " +
                                                            BurmeseSyllables::marked(name.mid(at))));
            }
        };
        open(QStringLiteral("QrCodeSheet"), "qrCodeSheet",
             {{QStringLiteral("text"), linkA}, {QStringLiteral("title"), name}});
        checkBreaks(QStringLiteral("qrCodeTitle"));
        QMetaObject::invokeMethod(_navigator, "closeSheet", Q_ARG(QJSValue, QJSValue()));
        QTRY_COMPARE(sheetName(), QString());

        int serial = 0;
        QVERIFY(QMetaObject::invokeMethod(_navigator, "showToast", Q_RETURN_ARG(int, serial), Q_ARG(QString, name),
                                          Q_ARG(QString, QString())));
        checkBreaks(QStringLiteral("toastTitle"));
    }
};

// Supplies main(), which runs the private slots in the order they are declared; the rows that
// depend on earlier imports rely on that order.
QTEST_MAIN(TestQrCodeSheets)
#include "tst_qr_code_sheets.moc"
