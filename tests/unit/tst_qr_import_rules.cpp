// What the add-server sheet imports from a copied picture or a picture file: the codes' texts, or
// the error line when the picture has none or cannot be opened; a copied text goes first.

#include "installed_texts.h"
#include "qr_pictures.h"
#include "ui/rules/qr_import_rules.h"

#include <QTest>

// Checks how a picture or the clipboard becomes an Outcome, a pair of import text and error line.
// fromCodes gets codes that were already read, so its rows need no pictures, while fromClipboard
// gets a real QImage and has to find the code in it. In the rows of both tables exactly one of the
// two strings is filled. The error lines are translated, so each test installs a language before
// it calls the rules.
class TestQrImportRules : public QObject
{
    Q_OBJECT

    using Outcome = QrImportRules::Outcome;

private Q_SLOTS:
    void fromCodes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("one code") << "en" << true << QStringList{"trojan://a@b:1#x"} << "trojan://a@b:1#x"
                                  << "";
        // The codes keep their order and are joined by a line break, with none after the last.
        QTest::newRow("several codes, one per line")
            << "en" << true << QStringList{"trojan://a@b:1#x", "ss://c@d:2#y"} << "trojan://a@b:1#x\nss://c@d:2#y"
            << "";
        QTest::newRow("no code") << "en" << true << QStringList{} << ""
                                 << "No QR code found in the picture";
        QTest::newRow("not opened") << "en" << false << QStringList{} << ""
                                    << "The picture could not be opened";
        QTest::newRow("no code, Burmese") << "my" << true << QStringList{} << "" << QStringLiteral(u"ပုံထဲတွင် QR ကုဒ် မတွေ့ပါ");
        QTest::newRow("not opened, Burmese") << "my" << false << QStringList{} << "" << QStringLiteral(u"ပုံကို ဖွင့်၍ မရပါ");
    }

    void fromCodes()
    {
        QFETCH(QString, language);
        QFETCH(bool, opened);
        QFETCH(QStringList, codes);
        QFETCH(QString, text);
        QFETCH(QString, error);
        InstalledTexts texts(language);
        QVERIFY(texts.ok());
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(QrImportRules::fromCodes(opened, codes), (Outcome{text, error}));
    }

    void fromClipboard_data()
    {
        const QString link = QStringLiteral("trojan://secret@b.example:443#Osaka");
        const QImage code = qr_pictures::encoded(link);
        // Stops before any row is added, since a null picture would turn the rows with a code into
        // rows without a picture.
        QVERIFY(!code.isNull());
        QImage blank(300, 300, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so it has to be filled to be surely without a
        // code.
        blank.fill(Qt::white);

        QTest::addColumn<QString>("clipboardText");
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("text only") << link << QImage() << link << "";
        // The copied text differs from the link in the picture, so the result shows which of the
        // two was used.
        QTest::newRow("text wins over a picture") << "ss://x@y:1#z" << code << "ss://x@y:1#z"
                                                  << "";
        // Whitespace alone does not count as copied text, so the picture gets its turn.
        QTest::newRow("blank text, picture with a code") << " \n" << code << link << "";
        QTest::newRow("picture with a code") << "" << code << link << "";
        QTest::newRow("picture without a code") << "" << blank << ""
                                                << "No QR code found in the picture";
        // A null picture means that there is none, which gives a different error from a picture
        // without a code.
        QTest::newRow("nothing") << "" << QImage() << ""
                                 << "Clipboard is empty";
    }

    void fromClipboard()
    {
        QFETCH(QString, clipboardText);
        QFETCH(QImage, picture);
        QFETCH(QString, text);
        QFETCH(QString, error);
        InstalledTexts texts;
        QVERIFY(texts.ok());
        QCOMPARE(QrImportRules::fromClipboard(clipboardText, picture), (Outcome{text, error}));
    }
};

QTEST_MAIN(TestQrImportRules)
#include "tst_qr_import_rules.moc"
