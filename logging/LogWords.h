#pragma once
// The operator's words for what the log store tells (logstore/LogTell.h):
// the messages about "log.txt", its backups and the copies' note, and the
// logging window's status-line words about the contacts waiting and a file
// changed outside. The log store's, the preferences' and the reports'
// writes that fail are told here, in one "Unable to write file." message
// per file while it is up.

#include "logstore/LogTell.h"

#include <QString>

namespace zr {

struct LogStore;
struct Station;

class LogWords : public LogTell {
public:
    explicit LogWords(Station& station) : station_(station) {}

    bool confirmNewLog() override;
    void logUnreadable() override;
    void cutLineSetAside(qsizetype wholeContacts, const QByteArray& line, const QString& keptAs) override;
    void noteSetAside(const NoteAside& note) override;
    void writeFailed(const QString& path, const WriteFault& fault, bool changeNotStored) override;
    void foundNotKept(const FoundNotKept& notKept, bool changeNotStored) override;
    void rewrittenFromMemory(const QString& keptAs) override;
    void leftUnwritten(const LeftUnwritten& left) override;

private:
    Station& station_;
};

// Why a file was not written, in the operator's words: the system's
// description, or the program's own.
QString faultWords(const WriteFault& fault);

// The status line's words for the contacts and the change still waiting
// (and the copy that holds "log.txt", if one does); empty when none.
QString waitingNote(const LogStore& log);
// Whether text is such words.
bool isWaitingNote(const QString& text);

// The status line's words for LogStore::outside (empty when none), and the
// detail shown as their tool tip, naming the copy kept in the backup folder.
QString outsideWords(const OutsideNote& note);
QString outsideDetail(const OutsideNote& note);

// Shows the "Unable to write file." message for a file that could not be
// written (with a beep), naming the file and the system's description, and,
// for "log.txt", how many contacts wait to be written to it. While the
// message about that file is up, a later failure updates its text, without
// another beep.
void reportWriteFailure(Station& station, const QString& path, const QString& error);

} // namespace zr
