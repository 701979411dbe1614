#pragma once

#include "core/json.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QThread;

// The per-user key-value store: every key of the application in one JSON file in the per-user
// roaming application-data folder. Reads come from memory; writes update memory at once and reach
// the file in the order they were made. Writes made in one turn of the event loop are written
// together, atomically (a new file replaces the old), so a crash never leaves a truncated store.
//
// The file is written on a thread of its own from a copy of the values taken when the write
// starts, so a store of many servers does not hold up the event loop while it is turned into
// text and written. One write runs at a time; changes made meanwhile go into the next one. When
// the application quits (and when the store is destroyed) a write under way is waited for and
// what is still waiting is written at once.
class PreferenceStore : public QObject
{
    Q_OBJECT

public:
    explicit PreferenceStore(QString folder, QObject *parent = nullptr);
    ~PreferenceStore() override;

    // The store every service of the process shares, in defaultFolder(); created on first use.
    static PreferenceStore &shared();
    // <roaming app data>/com.orvik.orvikvpn/orvikvpn, or the folder in ORVIKVPN_PREFS_DIR when set.
    static QString defaultFolder();
    // A folder name as the store makes it: < > : " / \ | ? * become "_", trailing dots go,
    // and the name is cut to 255 characters.
    static QString safeFolderName(const QString &name);

    static constexpr const char *fileName = "preferences.json";
    static constexpr const char *keyPrefix = "orvikvpn.";

    QString folder() const { return _folder; }
    QString filePath() const;

    // Reads the file once; later calls return at once. A file that cannot be read (also one nested
    // deeper than json::defaultMaxDepth) is moved aside, never overwritten, and the store starts empty.
    QCoro::Task<> open();
    bool isOpen() const { return _open; }

    bool contains(const QString &key) const;
    // A value of another type reads as missing; it is kept beside the store first (see
    // keepUnreadable), because the next write of the key replaces it.
    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;

    // Each completes when the file holds the change: true, or false when writing failed (the
    // failure is on the diagnostic output and memory keeps the new value).
    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setInt(const QString &key, qint64 value);
    QCoro::Task<bool> setBool(const QString &key, bool value);
    QCoro::Task<bool> remove(const QString &key);
    // As setString, for text that is UTF-8 already: a large value made as UTF-8 is stored as it is.
    QCoro::Task<bool> setStringUtf8(const QString &key, std::string utf8);
    // Waits for a write under way and writes what is waiting for the next turn of the event loop
    // now: for the last changes before the process ends, when no further turn may come.
    void flushPending();
    // A write of the file is under way.
    bool isWriting() const { return _writing != nullptr; }
    // For tests: runs on the writing thread before it writes the file, so a test can hold a
    // write in flight.
    void setWriteGate(std::function<void()> gate) { _writeGate = std::move(gate); }

    // Keeps text that a reader could not use beside the store, once per distinct text, so that a
    // later save cannot lose it. Returns the file it is in, or empty when it could not be kept.
    QString keepUnreadable(const QString &key, const QString &text) const;
    // Keeps the text and says so on the diagnostic output: `what`, the key, the problem and where
    // the copy is.
    void reportUnreadable(const QString &what, const QString &key, const QString &text, const QString &problem) const;

Q_SIGNALS:
    void flushed(quint64 flushId, bool ok);

private:
    struct Write;
    // Each key with its value, in the order the keys were first set. A value is never changed in
    // place, only replaced, so a write can hold on to the values as they were when it started
    // without copying them.
    using Values = std::vector<std::pair<std::string, std::shared_ptr<const Json>>>;

    const Json *_find(const QString &key) const;
    const Json *_findTyped(const QString &key, bool (*hasType)(const Json &), const char *type) const;
    QCoro::Task<bool> _set(const QString &key, Json value);
    void _scheduleFlush();
    void _flush();
    void _written();
    // Waits for the write under way, if any.
    void _waitForWrite();
    // Writes `values` to the file in `folder`; false (and a warning) when it fails. Any thread.
    static bool _writeFile(const QString &folder, const QString &file, const Values &values);

    QString _folder;
    Values _values;
    bool _open = false;
    bool _readOnly = false; // the file could not be read nor moved aside: never overwrite it
    bool _dirty = false;    // changed since the last write started
    bool _flushScheduled = false;
    quint64 _nextFlushId = 1;
    std::unique_ptr<Write> _writing;
    std::function<void()> _writeGate;
};
