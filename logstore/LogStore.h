#pragma once
// The log store the windows call: loading, appending, saving, backing up
// "log.txt" (what the store holds: LogStoreData.h).

#include "logstore/LogStoreData.h"

#include <QByteArray>
#include <QString>

namespace zr {

struct Station;

// Reads "log.txt" into the store in one pass; a file whose bytes are those
// the store was last read from or written to (LogFileState::readBytes) is not
// parsed again. At the start, a file that ends in half a record (an
// append cut short) gives its whole records: the file as found is first
// kept in the backup folder ("yyyymmddhhnn-found.log"), written again
// without that line, and the operator told the line's text. A missing or
// unreadable file, a record cut short otherwise (during the run, or before
// the last line) or more than 11000 records is told to the operator
// (LogTell::logUnreadable) and ends the program (Station::exitProgram); the store is then left as it was and false is
// returned. When the store held records (a reload during the run), they are
// first written to a rescue file in the backup folder, named as a backup. The
// contacts still waiting (LogStore::waiting) stay in the store behind the
// records read; a file too full to leave them room fails as above. The running totals of the logging
// window are rebuilt by its caller. During the run, while another copy
// holds the station folder's lock or a change waits for it, the store stays
// as it is and the file is read once the lock is free (LogWaits.h).
bool LoadLog(Station& station);

// Appends record LogCount to "log.txt", behind the contacts still waiting
// (LogStore::waiting), and flushes it to the disk. On failure the fault is
// reported and the contact stays in the store as one more waiting contact:
// it is logged all the same (true). False only when LogCount is no record
// number.
// Copies of the program lock the station folder around the look at the file
// and the write (LogFileLook.h). What another program changed in the file
// since this program last read or wrote it is taken in first: whole records
// appended come into the store before the contact (which moves up behind
// them; LogCount grows by their number and LogStore::changes counts one more
// change), also those found, once the line is written, between the look and
// the line or after it. A file changed otherwise that still reads as a log
// (a correction by hand, another copy's edit or deletion) wins: the store
// takes its records, the contact is appended to it as found, the store's
// own versions of the records it changed are kept in the backup folder
// ("yyyymmddhhnn-replaced.log") and LogStore::outside notes it. When no
// copy wrote it so (LogFileLook.h: the copies' note) and it lost records,
// the file as found is first copied into the backup folder under a new name
// ("yyyymmddhhnn-found.log"), the records it lost are written back where
// they stood, and the operator is told where the copy is. A file that no
// longer reads as a log (deleted, cut short in a line, grown by what is not
// a record, replaced by something that is not a file) is copied so, then
// rewritten whole from the store. When the copy cannot be made, the file is
// left as it is and the contact waits (reported). Nothing is written
// without the station folder's lock: while another copy holds it, the
// contact waits (LogFileState::heldBy).
bool AppendLastRecord(Station& station);

// Tries again to write the contacts and the change waiting, as the next
// contact would: for what waits while another copy holds "log.txt" (a
// change that then fails otherwise is reported as not stored, and undone).
// True when the store changed (contacts or the change written, records
// taken in).
bool WriteWaitingContacts(Station& station);

// Writes data as the whole of "log.txt" (a restore, a new log) under the
// station folder's lock, leaving beside it the note by which the other
// copies take it in as it stands (fewer records included). Fails at once,
// writing nothing, while another copy holds the lock; a change waiting in
// the store (LogStore::changeWaits) goes with the log it replaced.
WriteFault ReplaceLogFile(Station& station, const QByteArray& data);

// At the program's end: "log.txt" is looked at under the lock as every
// write looks at it (what changed outside is taken in; a file that lost
// contacts gets them back, the file as found kept, as AppendLastRecord
// says), and the contacts (and the change) still waiting are written to it
// when it can now be written (the lock waited for a moment on the program's
// clock); otherwise the whole log as the store holds it
// goes into a new file of the backup folder (named as a backup,
// "yyyymmddhhnn.log", never over a file there), and a message names the
// contacts and that file. Then "log.txt" is backed up as BackupLog does.
void CloseLog(Station& station);

// Takes into the store what another program (a second copy on the same
// folder, a hand correction) changed in "log.txt" since this program last
// read or wrote it, as AppendLastRecord takes it in, so that a duplicate
// check made now sees it. One stat while the file is as this program left it.
// A file that lost records no copy removed, or that no longer reads as a
// log, is left as it is, without a word: the next append or rewrite puts it
// right as AppendLastRecord says. True when the store changed (LogStore::changes then counts one more
// change).
bool takeInAppendedRecords(Station& station);

// Rewrites "log.txt" from records 1..LogCount through a temporary file, so a
// failure leaves the old file whole. A failure is reported, saying that the
// change was not stored; false then, and the store holds a change the file
// does not: the caller reloads the log. While another copy holds the
// station folder's lock, the change waits in the store instead
// (LogStore::changeWaits), written as soon as the lock is free: true. Every change to a stored record is
// saved this way, which also brings the call index up to date. What another
// program changed in the file is first taken in as AppendLastRecord takes it
// in: the records that differ from the file as this program last read or
// wrote it are this program's changes, made to the file as found (records
// matched by what they hold); records that another program appends while
// the file is written are written too. A file that lost records no copy
// removed, or that no longer reads as a log, is first kept as
// AppendLastRecord keeps it; when it cannot be kept, it is not rewritten.
bool SaveLog(Station& station);

// Removes record index (1..LogCount) and rewrites the file; any other index
// does nothing and returns false.
bool DeleteLogRecord(Station& station, int index);

// Asks the operator to type YES, backs the log up (whenever "log.txt" or the
// store holds records), empties it, zeroes the saved operating time and
// reloads. True when a new log was started; the caller then zeroes its
// running operating-time count. A failed backup or a log file that cannot be
// emptied is reported and leaves the log as it was.
bool StartNewLog(Station& station);

// Copies "log.txt" to <DataDir>/BACKUP/yyyymmddhhnn.log (local time; never
// over a backup already there: yyyymmddhhnn-2.log, ... then) when the
// log holds records and changed during the run (LogStore::changedThisRun),
// or, with always, whenever it holds records; while contacts wait, the copy
// is of the store's records, theirs included. True when nothing needed
// copying or the copy was written; a failure is reported.
bool BackupLog(Station& station, bool always = false);

} // namespace zr
