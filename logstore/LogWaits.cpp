#include "logstore/LogWaits.h"

#include "logstore/LogBringTogether.h"
#include "logstore/LogFileLook.h"
#include "logstore/LogFileRead.h"
#include "logstore/Station.h"

#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace zr {

LogWaits::LogWaits(Station& station) : station_(station) {}

LogWaits::~LogWaits()
{
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

bool LogWaits::waiting() const
{
    const LogStore& log = station_.log;
    return log.waiting > 0 || log.changeWaits || log.readWaits;
}

void LogWaits::start()
{
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(RetryMs);
        connect(timer_, &QTimer::timeout, this, [this] {
            tryNow();
            if (!waiting() || station_.log.file.heldBy == 0)
                timer_->stop();
        });
    }
    if (!timer_->isActive())
        timer_->start();
}

bool LogWaits::tryNow()
{
    LogStore& log = station_.log;
    // The folder named now (a test or a start may name it late); the lock
    // tried on a descriptor of its own, so that a try costs one system call.
    if (folderFd_ < 0)
        folderFd_ = ::open(QFile::encodeName(station_.WorkDir.isEmpty() ? QStringLiteral(".") : station_.WorkDir)
                               .constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ >= 0 && !logLockFree(folderFd_))
        return false;
    const bool wasWaiting = waiting();
    if (log.waiting > 0 || log.changeWaits)
        writeWaitingToLog(station_);
    // A read that waited, or a change that then failed otherwise (not
    // stored: the reload undoes it, as the operator was told).
    if ((log.readWaits || log.unsaved) && !log.changeWaits) {
        log.readWaits = false;
        readLogFile(station_);
    }
    if (wasWaiting)
        Q_EMIT storeChanged();
    return true;
}

LogWaits& logWaits(Station& station)
{
    if (!station.lockWaits)
        station.lockWaits = std::make_unique<LogWaits>(station);
    return *station.lockWaits;
}

} // namespace zr
