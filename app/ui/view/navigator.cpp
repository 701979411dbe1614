#include "navigator.h"

#include <QDebug>

const QList<Navigator::Screen> &Navigator::screens()
{
    static const QList<Screen> table = {
        {"StartPage", Kind::Page},
        // The first screen: intro while the service starts, then consent or the home screen.
        {"SplashPage", Kind::Page},
        // The main screen: connection, timer, rates, selected server, plan banner.
        {"HomePage", Kind::Page},
        // Every component of the kit, to look at them together.
        {"ComponentGallery", Kind::Page},
        {"ComponentGallerySheet", Kind::Sheet},
        // Servers come in here: clipboard, a typed link or a subscription URL.
        {"AddConfigSheet", Kind::Sheet},
        // The connection settings for the next connection; the menu opens it.
        {"VpnSettingsPage", Kind::Page},
        // The menu: servers, settings, language and theme, sharing, the legal and about pages.
        {"MenuPage", Kind::Page},
        {"ChoiceSheet", Kind::Sheet},
        {"ShareSheet", Kind::Sheet},
        // The paid plans and how to buy one.
        {"PremiumPage", Kind::Page},
        // The legal texts, the about page and the open-source licences with their browser.
        {"PrivacyPolicyPage", Kind::Page},
        {"TermsOfServicePage", Kind::Page},
        {"AboutPage", Kind::Page},
        {"LicensesPage", Kind::Page},
        {"LicenseBrowserPage", Kind::Page},
        {"LicenseTextPage", Kind::Page},
        // A server's link or a subscription URL as a QR code (properties: text, title).
        {"QrCodeSheet", Kind::Sheet},
        // Every server to choose from: search, latency, fastest, subscriptions and their servers.
        {"ServersPage", Kind::Page},
        // A server's actions on the servers screen: test, copy, rename, delete.
        {"ServerActionsSheet", Kind::Sheet},
    };
    return table;
}

const Navigator::Screen *Navigator::find(const QString &name) const
{
    for (const Screen &s : _screens)
        if (name == QLatin1String(s.name))
            return &s;
    return nullptr;
}

QString Navigator::firstScreen()
{
    return QStringLiteral("SplashPage");
}

Navigator &Navigator::instance()
{
    static auto *navigator = new Navigator;
    return *navigator;
}

Navigator::Navigator(QList<Screen> table, QObject *parent) : QObject(parent), _screens(std::move(table))
{
    _messageTimer.setSingleShot(true);
    _messageTimer.setInterval(messageMs);
    connect(&_messageTimer, &QTimer::timeout, this, &Navigator::_nextMessage);
}

bool Navigator::_isPage(const QString &name) const
{
    const Screen *s = find(name);
    if (!s || s->kind != Kind::Page) {
        qWarning().noquote() << "No such page: " + name;
        return false;
    }
    return true;
}

bool Navigator::push(const QString &name, const QVariantMap &properties)
{
    if (!_isPage(name))
        return false;
    _stack.append(name);
    Q_EMIT pageRequested(Push, name, properties);
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::replace(const QString &name, const QVariantMap &properties)
{
    if (!_isPage(name))
        return false;
    if (_stack.isEmpty())
        _stack.append(name);
    else
        _stack.last() = name;
    Q_EMIT pageRequested(Replace, name, properties);
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::pop()
{
    // The bottom page stays for the rest of the run.
    if (_stack.size() < 2)
        return false;
    _stack.removeLast();
    Q_EMIT pageRequested(Pop, {}, {});
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::reset(const QString &name, const QVariantMap &properties)
{
    if (!_isPage(name))
        return false;
    _stack = {name};
    Q_EMIT pageRequested(Reset, name, properties);
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::handOver(const QString &name, const QVariantMap &properties)
{
    if (!_isPage(name))
        return false;
    _stack = {name};
    Q_EMIT pageRequested(HandOver, name, properties);
    Q_EMIT stackChanged();
    return true;
}

bool Navigator::openSheet(const QString &name, const QVariantMap &properties, const QJSValue &onClosed)
{
    const Screen *s = find(name);
    if (!s || s->kind != Kind::Sheet) {
        qWarning().noquote() << "No such sheet: " + name;
        return false;
    }
    // The sheet on screen closes without a result before the new one opens.
    if (!_sheet.isEmpty())
        closeSheet();
    _sheet = name;
    _sheetProperties = properties;
    _onSheetClosed = onClosed;
    Q_EMIT sheetChanged();
    return true;
}

void Navigator::closeSheet(const QJSValue &result)
{
    if (_sheet.isEmpty())
        return;
    QJSValue callback = _onSheetClosed;
    _sheet.clear();
    _sheetProperties.clear();
    _onSheetClosed = QJSValue();
    Q_EMIT sheetChanged();
    // After the state is settled, so that the callback may open the next sheet.
    if (callback.isCallable()) {
        const QJSValue outcome = callback.call({result});
        if (outcome.isError())
            qWarning().noquote() << "Sheet result handler failed: " + outcome.toString();
    }
}

bool Navigator::sheetDragCloses(double offset, double sheetHeight)
{
    return sheetHeight > 0 && offset > sheetHeight / 2;
}

void Navigator::_setMessage(Message message)
{
    _message = std::move(message);
    ++_messageSerial;
    // A plain bar times out; a bar with an action, or an error, waits for the user.
    if (!_message.text.isEmpty() && _message.action.isEmpty() && !_message.error)
        _messageTimer.start();
    else
        _messageTimer.stop();
    Q_EMIT messageChanged();
}

void Navigator::_nextMessage()
{
    _setMessage(_queue.isEmpty() ? Message{} : _queue.takeFirst());
}

void Navigator::showMessage(const QString &text)
{
    _queue.clear();
    _setMessage({text, {}, {}, false, {}});
}

void Navigator::queueMessage(const QString &text)
{
    if (_message.text.isEmpty())
        _setMessage({text, {}, {}, false, {}});
    else
        _queue.append({text, {}, {}, false, {}});
}

void Navigator::showActionMessage(const QString &text, const QString &action, const QJSValue &onAction)
{
    _queue.clear();
    _setMessage({text, action, onAction, false, {}});
}

void Navigator::showErrorMessage(const QString &text, const QString &action, const QJSValue &onAction,
                                 const QString &tag)
{
    _queue.clear();
    _setMessage({text, action, onAction, true, tag});
}

void Navigator::hideTagged(const QString &tag)
{
    if (tag.isEmpty())
        return;
    _queue.removeIf([&](const Message &m) { return m.tag == tag; });
    if (_message.tag == tag)
        _nextMessage();
}

void Navigator::hideMessage()
{
    if (!_message.text.isEmpty())
        _nextMessage();
}

void Navigator::triggerMessageAction()
{
    if (_message.action.isEmpty())
        return;
    QJSValue callback = _message.onAction;
    _nextMessage();
    if (callback.isCallable()) {
        const QJSValue outcome = callback.call();
        if (outcome.isError())
            qWarning().noquote() << "Message action failed: " + outcome.toString();
    }
}

int Navigator::showToast(const QString &title, const QString &subtitle)
{
    _toastTitle = title;
    _toastSubtitle = subtitle;
    ++_toastSerial;
    Q_EMIT toastChanged();
    return _toastSerial;
}

void Navigator::dismissToast(int serial)
{
    if (serial != _toastSerial || _toastTitle.isEmpty())
        return;
    _toastTitle.clear();
    _toastSubtitle.clear();
    Q_EMIT toastChanged();
}
