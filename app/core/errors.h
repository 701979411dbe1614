#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

// A failure meant for the user: its message is shown unchanged.
class VpnException : public std::exception
{
public:
    explicit VpnException(QString message) : _message(std::move(message)), _utf8(_message.toUtf8()) {}
    const QString &message() const { return _message; }
    const char *what() const noexcept override { return _utf8.constData(); }

private:
    QString _message;
    QByteArray _utf8;
};

// Every link of an import was already in the list. Carries no message of its own.
class AlreadyAddedException : public std::exception
{
public:
    const char *what() const noexcept override { return "AlreadyAddedException"; }
};

// The text a failure is shown with: a VpnException's message as it is, any other failure's
// text with its first "Exception: " removed.
QString errorText(const std::exception &e);
QString errorText(std::exception_ptr e);
