#pragma once

// The add-server sheet's decisions as a QML singleton. It only converts: the decisions are
// AddServerRules'.

#include "ui/bridge/import_result.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;
class VpnServiceQml;

// What VpnService.importText's task gives.
struct ImportResultForeign
{
    Q_GADGET
    QML_FOREIGN(ImportResult)
    QML_VALUE_TYPE(importResult)
};

// What the sheet does once an import ended: close with a toast, or stay open with the error line.
struct ImportOutcome
{
    Q_GADGET
    QML_VALUE_TYPE(importOutcome)
    Q_PROPERTY(bool close MEMBER close FINAL)
    Q_PROPERTY(QString toastTitle MEMBER toastTitle FINAL)
    Q_PROPERTY(QString toastDetail MEMBER toastDetail FINAL)
    Q_PROPERTY(QString error MEMBER error FINAL)

public:
    bool close = false;
    QString toastTitle;
    QString toastDetail;
    QString error;
};

class AddServerView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The field's text after choosing "Add subscription URL", ready to be completed.
    Q_PROPERTY(QString subscriptionPrefill READ subscriptionPrefill CONSTANT FINAL)
    Q_PROPERTY(QString importTooLargeText READ importTooLargeText CONSTANT FINAL)

public:
    // What the service will make of a text.
    enum class Kind { Nothing, SubscriptionUrl, Links };
    Q_ENUM(Kind)
    // A paste into the link field: the field takes it, it is imported at once without being
    // drawn, or it is over the import limit.
    enum class Paste { IntoField, ImportNow, TooLarge };
    Q_ENUM(Paste)

    // Over the service as `service` shows it to the screens (the selected server's name).
    explicit AddServerView(VpnServiceQml *service, QObject *parent = nullptr);
    static AddServerView *create(QQmlEngine *engine, QJSEngine *);

    static QString subscriptionPrefill();
    static QString importTooLargeText();

    Q_INVOKABLE static AddServerView::Kind importKind(const QString &text);
    // The error line for the clipboard's text when it holds nothing to import, else empty.
    Q_INVOKABLE static QString clipboardError(const QString &clipboardText);
    Q_INVOKABLE static AddServerView::Paste pasteKind(const QString &clipboardText);
    // The link field's text after an edit (a scheme after the subscription pre-fill replaces it).
    Q_INVOKABLE static QString linkFieldText(const QString &text);
    // With the server the service has selected after the import.
    Q_INVOKABLE ImportOutcome importOutcome(const ImportResult &result) const;

private:
    QPointer<VpnServiceQml> _adapter;
};
