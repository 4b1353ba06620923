#pragma once
// What the log store has to tell the operator, as facts: what failed and
// why, what was kept where, what waits. The store words none of it; the
// logging's LogWords (logging/LogWords.h) does, in the messages it shows and
// on the logging window's status line. The station holds the one that tells
// (Station::tell).

#include "logstore/LogRecordFormat.h"
#include "logstore/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace zr {

// Why a file was not written; nothing (None) when it was.
struct WriteFault {
    enum Cause {
        None,
        System,         // error: the system's description of the fault
        KeptChanging,   // "log.txt" changed under every look while it was written
        LockFailed,     // the station folder takes no lock; error: the system's description
        HeldByCopy,     // another copy of the program holds the folder's lock
        NoDataFolder,   // a backup with no data folder named
        FolderNotMade,  // the backup folder could not be made
    };
    Cause cause = None;
    QString error;
    qint64 holder = 0;   // HeldByCopy: that copy's process id, -1 when not known

    bool failed() const { return cause != None; }
    // True when written, as a FileResult.
    explicit operator bool() const { return !failed(); }
    static WriteFault of(const FileResult& r) { return r ? WriteFault{} : WriteFault{System, r.error}; }
    bool operator==(const WriteFault&) const = default;
};

// "log.txt", changed outside the program, had to be kept as found before it
// was written from the store, and could not be: it was left as it is.
struct FoundNotKept {
    enum Kind { None, Unread, NotCopied };
    Kind kind = None;
    QString where;   // Unread: "log.txt"; NotCopied: the backup file not written
    WriteFault why;
    bool any() const { return kind != None; }
};

// Something other than a regular file of its own stood where the copies of
// the program leave their note beside "log.txt" (LogFileLook.h).
struct NoteAside {
    enum Kind { None, SetAside, Blocked };
    Kind kind = None;
    QString notePath;
    QString aside;   // SetAside: the name it was renamed to
    QString why;     // Blocked: the system's description of why it could not be
    bool any() const { return kind != None; }
};

// The few words the logging window's status line keeps about "log.txt"
// through the contact being entered (LogStore::outside).
struct OutsideNote {
    enum Kind {
        None,
        TakenIn,   // changed outside, it won over the store; keptIn names the copy of the store's versions
        LogFull,   // another writer put beyond records past the log's capacity in it
    };
    Kind kind = None;
    QString keptIn;
    WriteFault notKept;   // TakenIn: why the copy could not be written to keptIn
    qsizetype beyond = 0;
    bool empty() const { return kind == None; }
    bool operator==(const OutsideNote&) const = default;
};

// At the program's end, contacts or a change that "log.txt" still lacks.
struct LeftUnwritten {
    QString path;                      // "log.txt"
    std::vector<LogRecord> contacts;   // the contacts waiting, in the order logged; none: only a change
    FoundNotKept notKept;              // why, when the file as found could not be kept
    WriteFault why;                    // why, otherwise
    QString backup;                    // the file of the backup folder that the whole log went to
    WriteFault backupFault;            // why it could not
};

class LogTell {
public:
    virtual ~LogTell() = default;

    // File > New: whether the operator confirms that the log is erased.
    virtual bool confirmNewLog() = 0;
    // "log.txt" cannot be the log (missing, unreadable, not records, too
    // many); the program ends.
    virtual void logUnreadable() = 0;
    // At the start, "log.txt" ended in line, half a record: the whole
    // contacts before it are the log, the file as found was kept as keptAs.
    virtual void cutLineSetAside(qsizetype wholeContacts, const QByteArray& line, const QString& keptAs) = 0;
    virtual void noteSetAside(const NoteAside& note) = 0;
    // A file was not written (with a beep, once while its message is up).
    // changeNotStored: an edit or a deletion of the log is undone with it.
    virtual void writeFailed(const QString& path, const WriteFault& fault, bool changeNotStored) = 0;
    virtual void foundNotKept(const FoundNotKept& notKept, bool changeNotStored) = 0;
    // "log.txt", changed outside, was written again from the store, the file
    // as found first kept as keptAs (empty: it held nothing to keep).
    virtual void rewrittenFromMemory(const QString& keptAs) = 0;
    virtual void leftUnwritten(const LeftUnwritten& left) = 0;
};

} // namespace zr
