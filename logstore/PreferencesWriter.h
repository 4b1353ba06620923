#pragma once
// Rewrites "QSOpref.txt" on a thread of its own, so that the window that
// changed a value (a band or a mode) goes on handling keys while the file is
// written and flushed to the disk. Each write is a whole rewrite through a
// temporary file (rewriteFile): the file on the disk is always whole, the
// old one or the new one, whenever the program ends.
//
// Writes reach the disk in the order they were asked for, one at a time; a
// write still waiting for its turn gives way to a newer one (the newer bytes
// hold every value). A failed write is reported on the thread that made the
// writer, at its next turn of the event loop, or by finish() when that comes
// first: the program's end waits for the writes and reports their failures
// before it ends.

#include "logstore/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

class QObject;

namespace zr {

class PreferencesWriter {
public:
    // failed(path, reason) is called on the making thread for each write
    // that did not reach the disk, once.
    explicit PreferencesWriter(std::function<void(const QString&, const QString&)> failed);
    // Waits for every write asked for and reports the failures not yet
    // reported, then ends the thread.
    ~PreferencesWriter();
    PreferencesWriter(const PreferencesWriter&) = delete;
    PreferencesWriter& operator=(const PreferencesWriter&) = delete;

    // Asks for bytes to replace the file at path (an absolute path: the
    // working folder may change meanwhile); returns at once.
    void writeSoon(const QString& path, const QByteArray& bytes);
    // Returns once no write is under way; a write still waiting is written
    // first, or dropped when dropWaiting (the caller writes newer bytes
    // itself). Called on the making thread: the failures not yet reported
    // are reported before it returns.
    void finish(bool dropWaiting = false);
    // Waits until no write waits for its turn, at most timeoutMs; whether
    // none waits.
    bool waitUntilNoneWaiting(int timeoutMs);

    // The rewrite itself; rewriteFile unless a test makes it wait or fail.
    // Runs on the writer's thread.
    std::function<FileResult(const QString&, const QByteArray&)> write = rewriteFile;

private:
    struct Job {
        QString path;
        QByteArray bytes;
    };
    void run();
    // Calls failed_ for each failure not yet reported; on the making thread.
    void reportFailures();

    std::function<void(const QString&, const QString&)> failed_;
    std::unique_ptr<QObject> reporter_;   // on the making thread
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> waiting_;
    std::vector<std::pair<QString, QString>> unreported_;   // path, reason
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;   // started with the first write
};

} // namespace zr
