#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

// Navigation in one place. Screens open other screens and sheets by name and report results in
// the message bar or a toast; none of them reaches into another's file. The root view carries
// out what the navigator decides (pageRequested) and shows its sheet, message bar and toast.
class Navigator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(QString sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(QVariantMap sheetProperties READ sheetProperties NOTIFY sheetChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(QString messageAction READ messageAction NOTIFY messageChanged)
    Q_PROPERTY(int messageSerial READ messageSerial NOTIFY messageChanged)
    Q_PROPERTY(bool messageIsError READ messageIsError NOTIFY messageChanged)
    Q_PROPERTY(QString toastTitle READ toastTitle NOTIFY toastChanged)
    Q_PROPERTY(QString toastSubtitle READ toastSubtitle NOTIFY toastChanged)
    Q_PROPERTY(int toastSerial READ toastSerial NOTIFY toastChanged)
    Q_PROPERTY(QString firstScreen READ firstScreen CONSTANT)
    Q_PROPERTY(int toastMs READ toastMs CONSTANT)

public:
    enum class Kind { Page, Sheet };
    enum Operation { Push, Replace, Pop, Reset, HandOver };
    Q_ENUM(Operation)

    struct Screen
    {
        const char *name;
        Kind kind;
    };
    // Every screen and sheet of the client, by the name of its QML file in pages/. A new screen
    // adds itself here; the screenshot script renders every entry.
    static const QList<Screen> &screens();
    static QString firstScreen();

    // A plain message bar disappears after this time; one with an action stays.
    static constexpr int messageMs = 4000;
    // A toast closes itself after this time.
    static int toastMs() { return 3200; }

    static Navigator &instance();
    // Tests give a table of their own.
    explicit Navigator(QList<Screen> table = screens(), QObject *parent = nullptr);
    const Screen *find(const QString &name) const;

    QStringList stack() const { return _stack; }
    QString currentScreen() const { return _stack.isEmpty() ? QString() : _stack.last(); }
    int depth() const { return int(_stack.size()); }

    // Page stack. Each returns false, changing nothing, for an unknown page or a pop that would
    // leave no page.
    Q_INVOKABLE bool push(const QString &name, const QVariantMap &properties = {});
    Q_INVOKABLE bool replace(const QString &name, const QVariantMap &properties = {});
    Q_INVOKABLE bool pop();
    // Leaves only this page: the start of the run.
    Q_INVOKABLE bool reset(const QString &name, const QVariantMap &properties = {});
    // Leaves only this page, which fades in over the pages it takes the place of: the first
    // screen's hand-over to the main one, with no way back.
    Q_INVOKABLE bool handOver(const QString &name, const QVariantMap &properties = {});

    // One sheet at a time, modal over the current page. onClosed receives the result the sheet
    // closed with, or undefined when it was dismissed or another sheet took its place.
    QString sheet() const { return _sheet; }
    QVariantMap sheetProperties() const { return _sheetProperties; }
    Q_INVOKABLE bool openSheet(const QString &name, const QVariantMap &properties = {}, const QJSValue &onClosed = {});
    Q_INVOKABLE void closeSheet(const QJSValue &result = {});
    // A sheet let go after a downward drag closes when dragged down by more than half its height.
    Q_INVOKABLE static bool sheetDragCloses(double offset, double sheetHeight);

    // The message bar at the bottom. showMessage takes the place of the bar on screen;
    // queueMessage waits behind it; an action bar stays until its action or another bar.
    QString message() const { return _message.text; }
    QString messageAction() const { return _message.action; }
    int messageSerial() const { return _messageSerial; }
    Q_INVOKABLE void showMessage(const QString &text);
    Q_INVOKABLE void queueMessage(const QString &text);
    Q_INVOKABLE void showActionMessage(const QString &text, const QString &action, const QJSValue &onAction);
    Q_INVOKABLE void hideMessage();
    // An error bar: drawn in the error style, it stays until its action, another bar, or
    // hideTagged with its tag. The action may be empty.
    bool messageIsError() const { return _message.error; }
    QString messageTag() const { return _message.tag; }
    Q_INVOKABLE void showErrorMessage(const QString &text, const QString &action, const QJSValue &onAction,
                                      const QString &tag = {});
    // Removes the bars with this tag, on screen and waiting; other bars stay.
    Q_INVOKABLE void hideTagged(const QString &tag);
    Q_INVOKABLE void triggerMessageAction();
    // The bar's timer, for tests.
    const QTimer &messageTimer() const { return _messageTimer; }

    // The toast at the top. A new toast replaces the one on screen at once; the old one's late
    // dismissal (by its serial) does not remove the new one.
    QString toastTitle() const { return _toastTitle; }
    QString toastSubtitle() const { return _toastSubtitle; }
    int toastSerial() const { return _toastSerial; }
    Q_INVOKABLE int showToast(const QString &title, const QString &subtitle = {});
    Q_INVOKABLE void dismissToast(int serial);

Q_SIGNALS:
    void stackChanged();
    // What the view must do to its page stack; name and properties are empty for Pop.
    void pageRequested(Navigator::Operation operation, const QString &name, const QVariantMap &properties);
    void sheetChanged();
    void messageChanged();
    void toastChanged();

private:
    struct Message
    {
        QString text;
        QString action;
        QJSValue onAction;
        bool error = false;
        QString tag;
    };
    bool _isPage(const QString &name) const;
    void _setMessage(Message message);
    void _nextMessage();

    QList<Screen> _screens;
    QStringList _stack;
    QString _sheet;
    QVariantMap _sheetProperties;
    QJSValue _onSheetClosed;
    Message _message;
    QList<Message> _queue;
    int _messageSerial = 0;
    QTimer _messageTimer;
    QString _toastTitle;
    QString _toastSubtitle;
    int _toastSerial = 0;
};
