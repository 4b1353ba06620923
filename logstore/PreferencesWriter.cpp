/*
 * Rewrites files on one background thread fed by a single waiting slot. writeSoon fills the slot;
 * run empties it, writes with the mutex released, and notes failures for the making thread to
 * report. mutex_ guards the slot, busy_, stop_ and the unreported failures, and changed_ signals
 * progress to the thread and to waiting callers alike.
 */
#include "logstore/PreferencesWriter.h"

#include <QMetaObject>
#include <QObject>
#include <chrono>

namespace zr {

PreferencesWriter::PreferencesWriter(std::function<void(const QString&, const QString&)> failed)
    : failed_(std::move(failed)), reporter_(std::make_unique<QObject>())
{
}

PreferencesWriter::~PreferencesWriter()
{
    // Comes before stop_ so that failures are reported while the writer is still whole.
    finish();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void PreferencesWriter::writeSoon(const QString& path, const QByteArray& bytes)
{
    {
        std::lock_guard lock(mutex_);
        waiting_ = Job{path, bytes};
        // The new thread waits for the mutex until this block ends.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void PreferencesWriter::finish(bool dropWaiting)
{
    {
        std::unique_lock lock(mutex_);
        if (dropWaiting && waiting_) {
            waiting_.reset();
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return !busy_ && !waiting_; });
    }
    reportFailures();
}

bool PreferencesWriter::waitUntilNoneWaiting(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !waiting_; });
}

void PreferencesWriter::reportFailures()
{
    std::vector<std::pair<QString, QString>> failures;
    {
        std::lock_guard lock(mutex_);
        failures.swap(unreported_);
    }
    // Called without the mutex, so that failed_ may itself ask for another write.
    for (const auto& [path, error] : failures)
        failed_(path, error);
}

void PreferencesWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || waiting_; });
        if (!waiting_)
            return;   // stopped, nothing left to write
        // Emptying the slot and setting busy_ under one lock leaves no moment at which finish()
        // could take the job for done.
        const Job job = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        changed_.notify_all();
        lock.unlock();
        const FileResult r = write(job.path, job.bytes);
        lock.lock();
        if (!r) {
            // Reported on the making thread at its next turn, unless
            // finish() reports it first; the call is dropped if the writer
            // is gone by then (its end reported it).
            unreported_.emplace_back(job.path, r.error);
            QMetaObject::invokeMethod(reporter_.get(), [this] { reportFailures(); }, Qt::QueuedConnection);
        }
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace zr
