/*
 * Picks the tray icon's kind at compile time; outside Windows it is built on the toolkit's
 * widgets, if the build has them. What the user does goes out through the handlers given to
 * create(), while the picture, tooltip and menu texts come in through the virtual methods. The
 * widget menu starts with empty texts, so setMenu() must run before its entries can be read.
 */
#include "ui/tray_icon.h"

#if defined(Q_OS_WIN)
#include "ui/win/win32_tray_icon.h"
#elif defined(ORVIK_HAVE_WIDGETS)
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>
#endif

namespace {

#if !defined(Q_OS_WIN) && defined(ORVIK_HAVE_WIDGETS)
// The toolkit's tray icon, whose menu is a widget: it needs the widget application (the host's).
class WidgetTrayIcon final : public TrayIcon
{
public:
    explicit WidgetTrayIcon(Handlers handlers) : _handlers(std::move(handlers))
    {
        // The menu owns its entries. They are made once and setMenu() only changes them, so the
        // pointers hold as long as _menu.
        _server = _menu.addAction(QString());
        _server->setEnabled(false);
        _menu.addSeparator();
        _toggle = _menu.addAction(QString(), [this] { _handlers.command(Command::toggle); });
        _open = _menu.addAction(QString(), [this] { _handlers.command(Command::open); });
        _menu.addSeparator();
        _quit = _menu.addAction(QString(), [this] { _handlers.command(Command::quit); });
        _tray.setContextMenu(&_menu);
        // Other reasons, such as the context click that opens the menu, are ignored. The
        // connection ends with its sender _tray, a member, so the lambda cannot outlive `this`.
        QObject::connect(&_tray, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                _handlers.activated();
        });
    }

    bool show(const QImage &picture, const QString &toolTip) override
    {
        // The icon is set before show(), because QSystemTrayIcon has nothing to display without
        // one.
        setPicture(picture);
        _tray.setToolTip(toolTip);
        _tray.show();
        return _tray.isVisible();
    }
    bool visible() const override { return _tray.isVisible(); }
    void setPicture(const QImage &picture) override { _tray.setIcon(QIcon(QPixmap::fromImage(picture))); }
    void setMenu(const TrayRules::Menu &menu) override
    {
        _server->setText(menu.server);
        _toggle->setText(menu.toggle);
        _toggle->setEnabled(menu.toggleEnabled);
        _open->setText(menu.open);
        _quit->setText(menu.quit);
    }
    void showMessage(const QString &title, const QString &body) override
    {
        _tray.showMessage(title, body, QSystemTrayIcon::Information);
    }

private:
    // Declared first and so destroyed last, after the menu and the icon whose lambdas call it.
    Handlers _handlers;
    // The icon is declared after the menu it shows, so it goes first.
    QMenu _menu;
    QSystemTrayIcon _tray;
    QAction *_server = nullptr;
    QAction *_toggle = nullptr;
    QAction *_open = nullptr;
    QAction *_quit = nullptr;
};
#endif

} // namespace

std::unique_ptr<TrayIcon> TrayIcon::create(Handlers handlers)
{
#if defined(Q_OS_WIN)
    return std::make_unique<Win32TrayIcon>(std::move(handlers));
#elif defined(ORVIK_HAVE_WIDGETS)
    // Made only when there is a tray to show it, so a desktop without one loads no widgets.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || !QSystemTrayIcon::isSystemTrayAvailable())
        return nullptr;
    return std::make_unique<WidgetTrayIcon>(std::move(handlers));
#else
    Q_UNUSED(handlers);
    return nullptr;
#endif
}
