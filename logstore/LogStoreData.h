#pragma once
// The in-memory log: one LogRecord per contact, records 1..LogCount
// (element 0 never holds a record), mirrored line for line in "log.txt"
// (its record format: LogRecordFormat.h). What the store holds, and nothing
// it does: the log's read and writes (LogFileRead.h, LogFileWrite.h,
// LogBringTogether.h) change it, the windows call LogStore.h.

#include "logstore/CallIndex.h"
#include "logstore/LogFileState.h"
#include "logstore/LogMerge.h"
#include "logstore/LogRecordFormat.h"
#include "logstore/LogTell.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zr {

struct LogStore {
    // rec[n] is record n; rec[0] and every slot above LogCount stay empty.
    LogSlots rec;
    int LogCount = 0;
    float LoadedLogCount = 0;   // records found by the first load that found any
    CallIndex calls;            // records 1..LogCount by band, mode and county sent
    // Whether the log was changed during this run (a contact appended, an
    // edit, a delete, a restore, a new log), whatever reloads came between.
    bool changedThisRun = false;
    // Counts the changes to records 1..LogCount made through the functions
    // below: a file parsed, a record appended (exactly one each), records
    // that another program appended to the file taken in (one), the file
    // rewritten from the store (after a record was edited or deleted), a new
    // log. A reload that keeps the store as it is counts none. Whoever keeps
    // figures counted from the records counts again when it has moved.
    quint64 changes = 0;
    // What the logging window's status line keeps about "log.txt" when,
    // changed outside the program, it won over the store (see
    // AppendLastRecord; keptIn names the copy in the backup folder of the
    // versions it replaced), or holds more than the log can: shown through
    // the contact being entered when it came, emptied when the next one is
    // logged.
    OutsideNote outside;
    // Called by an append after its look at "log.txt" and before its line is
    // written, and by a rewrite after its look and before the new file is
    // written (tests write to the file in between).
    std::function<void()> afterLook;
    // Contacts logged that "log.txt" does not hold yet, because their write
    // failed: records LogCount - waiting + 1..LogCount, in the order logged.
    // They count as logged (lists, figures, duplicate checks, the capacity);
    // the next write that succeeds (a contact's append, an edit's or a
    // deletion's rewrite) writes them, in order, behind whatever another
    // writer appended meanwhile, and a reload keeps them.
    int waiting = 0;
    // The store holds an edit or a deletion that "log.txt" does not (its
    // write failed): the next reload reads the file whole, so that the
    // change is undone as the operator was told.
    bool unsaved = false;
    // The store holds records that "log.txt" lost and that came back from
    // it, or changes taken in with a file that won, not yet written: the
    // next write writes the store whole, and a reload keeps the store.
    bool fileBehind = false;
    // An edit or a deletion made while another copy held the station
    // folder's lock: the store holds it, "log.txt" does not yet. It is
    // written (the whole store, the contacts waiting with it) as soon as
    // the lock is free (LogWaits.h); a reload keeps the store meanwhile.
    bool changeWaits = false;
    // The records deleted while the change waits: where each stood in the
    // file (its place in LogFileState::lines) and what it held.
    using Deleted = DeletedRecord;
    std::vector<Deleted> deletedWaiting;
    // A reload during the run found the lock held: the store stayed as it
    // was, and "log.txt" is read once the lock is free.
    bool readWaits = false;
    // Records that another writer put in "log.txt" past the log's capacity:
    // the store cannot hold them, and they stay in the file behind the
    // store's records written there (those of the contacts waiting come
    // after them once written, and every rewrite writes them back behind the
    // store's records). While any are here the log is full (outside notes
    // it); room made in the store (a deletion) takes them in first.
    std::vector<LogRecord> beyond;
    // "log.txt" as this program knows it, changed only by its reads and
    // writes (LogFileRead.h, LogFileWrite.h, LogBringTogether.h).
    LogFileState file;
};

inline const QString LogFileName = QStringLiteral("log.txt");

} // namespace zr
