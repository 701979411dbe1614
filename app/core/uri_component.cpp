#include "uri_component.h"

#include <QUrl>

QString encodeUriComponent(const QString &text)
{
    // QUrl keeps the unreserved characters (letters, digits, - . _ ~) as they are; the others a
    // browser's component encoding keeps are added here.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
}
