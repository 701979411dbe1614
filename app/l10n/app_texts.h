#pragma once

#include <QStringList>

// The keys of every text the screens show, in the order of the key table.
class AppTexts
{
public:
    AppTexts() = delete;

    static const QStringList &keys();
};
