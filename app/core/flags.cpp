/*
 * Finds a flag in a text and turns a flag into its country letters. Both convert to code points
 * first and test them against the same indicator range.
 */
#include "core/flags.h"

#include <QList>

namespace {

constexpr char32_t firstIndicator = 0x1F1E6; // regional indicator A
constexpr char32_t lastIndicator = 0x1F1FF;  // regional indicator Z

bool isIndicator(char32_t codePoint)
{
    return codePoint >= firstIndicator && codePoint <= lastIndicator;
}

} // namespace

QString Flags::extractFlagEmoji(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    // Stops one short of the end because each step looks at a pair.
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        if (isIndicator(points[i]) && isIndicator(points[i + 1])) {
            const char32_t pair[] = {points[i], points[i + 1]};
            return QString::fromUcs4(pair, 2);
        }
    }
    return {};
}

QString Flags::flagCode(const QString &flag)
{
    const QList<uint> points = flag.toUcs4();
    if (points.size() < 2 || !isIndicator(points[0]) || !isIndicator(points[1]))
        return {};
    // The distance is 0x1F1E6 - 0x41 = 0x1F1A5, so indicator 0x1F1F8 becomes 0x53, "S".
    constexpr char32_t toLetter = firstIndicator - U'A';
    const QChar letters[] = {QChar(char16_t(points[0] - toLetter)), QChar(char16_t(points[1] - toLetter))};
    return QString(letters, 2);
}
