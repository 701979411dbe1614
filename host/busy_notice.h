#pragma once

#include <QString>

// What a later start shows when the user's running client does not answer: someone who started
// the client from a desktop menu has no terminal to read a message on. A small window says it in
// both languages (the host does not know the user's choice) and the start ends when it closes.
class BusyNotice
{
public:
    BusyNotice() = delete;

    static QString text();
    // Shows the window and waits until the user closes it. Returns the process's exit code: 1,
    // since this start did not run.
    static int exec();
};
