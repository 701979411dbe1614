#include "tasks.h"

#include "errors.h"

#include <QDebug>

namespace {

QCoro::Task<> guarded(QCoro::Task<> task, const char *failureText)
{
    try {
        co_await std::move(task);
    } catch (...) {
        qWarning().noquote() << failureText << errorText(std::current_exception());
    }
}

} // namespace

void launch(QCoro::Task<> task, const char *failureText)
{
    // The returned task is dropped on purpose: a detached QCoro task runs to its end on the event loop.
    guarded(std::move(task), failureText);
}
