#pragma once

#include "await_task.h"
#include "store/preference_store.h"

#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <memory>

// A preference store in a temporary folder that lives as long as this object.
struct TestStore
{
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> store = std::make_unique<PreferenceStore>(dir.path());

    QString folder() const { return dir.path(); }
    // A fresh store object over the same folder, as after a restart of the client.
    void reopen() { store = std::make_unique<PreferenceStore>(dir.path()); }
    // Writes the raw store file, as an earlier run (or a corruption) left it.
    void writeRaw(const QByteArray &text) const;
    QByteArray readRaw() const;
};

// Runs a task to completion on the event loop (tests only) and rethrows its failure.
template <typename T> T runTask(QCoro::Task<T> task)
{
    return awaitTask(std::move(task));
}
inline void runTask(QCoro::Task<> task)
{
    awaitTask(std::move(task));
}
