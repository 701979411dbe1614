/*
 * Turns a caught failure into display text; the pointer form rethrows to recover the type and
 * passes standard exceptions to the other form.
 */
#include "errors.h"

QString errorText(const std::exception &e)
{
    if (const auto *vpn = dynamic_cast<const VpnException *>(&e))
        return vpn->message();
    QString text = QString::fromUtf8(e.what());
    // Matches anywhere, not only at the start.
    const qsizetype at = text.indexOf(QLatin1String("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

QString errorText(std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception &ex) {
        return errorText(ex);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
    // Reached only for a null pointer.
    return {};
}
