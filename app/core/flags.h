#pragma once

#include <QString>

// Flag emoji in server names. A flag is a pair of regional-indicator code points; outside the
// Basic Multilingual Plane each is a surrogate pair in UTF-16, so these walk code points.
class Flags
{
public:
    Flags() = delete;

    // The first two adjacent regional indicators in the text, or an empty string.
    static QString extractFlagEmoji(const QString &text);
    // The two capital letters of a flag at the start of the text ("SG" for the Singapore flag),
    // or an empty string.
    static QString flagCode(const QString &flag);
};
