#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

// Runs a task to completion on the event loop and rethrows its failure (tests only). QCoro's own
// waitFor never returns when the task throws, which would hang the test instead of failing it.
namespace await_detail {

template <typename T> QCoro::Task<std::optional<T>> capture(QCoro::Task<T> task, std::exception_ptr &failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> capture(QCoro::Task<> task, std::exception_ptr &failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return true;
}

} // namespace await_detail

template <typename T> T awaitTask(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    std::optional<T> result = QCoro::waitFor(await_detail::capture(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

inline void awaitTask(QCoro::Task<> task)
{
    std::exception_ptr failure;
    QCoro::waitFor(await_detail::capture(std::move(task), failure));
    if (failure)
        std::rethrow_exception(failure);
}
