/*
 * Turns the log store's reports into sentences and either shows them through the station's dialogs
 * or returns them for the status line. A failed write goes from writeFailed or reportWriteFailure
 * through tellWriteFailure, which puts the text together, to tellFailure, which beeps and shows
 * it; foundNotKept joins at tellFailure. The reason for a failure comes from faultWords, and the
 * count of waiting work from waitingNote, which the status line shares. LogWords keeps nothing but
 * a reference to the station, so the station must outlive it.
 */
#include "logging/LogWords.h"

#include "logstore/Station.h"

#include <QDir>

namespace zr {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

const QString UnableToWrite = QStringLiteral("Unable to write file.");

// A change not stored says so first: a message of its own kind, which a
// contact's failure after it never writes over.
QString notStoredLead(bool changeNotStored)
{
    return changeNotStored ? QStringLiteral("The change was not stored.\n\n") : QString();
}

// The "Unable to write file." message, its first line naming what failed.
// The beep sounds once while a message of that first line is up: a later
// failure updates its text.
void tellFailure(Station& station, const QString& text)
{
    // The dialogs must be set, as they are used without a test; a station without a beeper is
    // allowed and stays silent.
    Dialogs& dialogs = *station.platform.dialogs;
    // Asked before the message is shown, because afterwards the message itself would be up and the
    // first failure would make no sound.
    if (station.platform.beeper && !dialogs.alreadyUp(text, UnableToWrite))
        station.platform.beeper->beep();
    dialogs.unaskedMessage(nullptr, text, UnableToWrite, MsgButtons::Ok, MsgIcon::Critical);
}

void tellWriteFailure(Station& station, const QString& path, const QString& error, const QString& lead)
{
    // Without a lead the path is the first line, the part that tells one message from another, so
    // each file gets its own.
    QString text = lead + QStringLiteral("%1\n\n%2").arg(native(path), error);
    // The path is compared as the station builds it, before native() changes its separators. A
    // waiting edit or deletion alone adds nothing here; at least one contact must wait.
    if (path == station.workFile(LogFileName) && station.log.waiting > 0)
        text += QStringLiteral("\n\n") + waitingNote(station.log);
    tellFailure(station, text);
}

// Both kinds of failure share one sentence and differ in its first line, so an unread file and a
// failed backup copy count as different messages.
QString notKeptWords(const FoundNotKept& notKept)
{
    const QString what = notKept.kind == FoundNotKept::Unread
                             ? QStringLiteral("it could not be read")
                             : QStringLiteral("it could not be copied to the backup folder");
    return QStringLiteral("The log file had been changed outside the program, and %1:\n\n%2\n\n%3\n\n"
                          "It was left as it is.")
        .arg(what, native(notKept.where), faultWords(notKept.why));
}

} // namespace

QString faultWords(const WriteFault& fault)
{
    // There is no default, so a compiler that checks enum switches can point out a cause added
    // without words. The return after the switch serves a value outside the listed ones.
    switch (fault.cause) {
    case WriteFault::None:
        return {};
    case WriteFault::System:
        return fault.error;
    case WriteFault::KeptChanging:
        return QStringLiteral("The file kept changing while it was written.");
    case WriteFault::LockFailed:
        return QStringLiteral("The station folder could not be locked against other copies of the program (%1), "
                              "so log.txt was not written.")
            .arg(fault.error);
    case WriteFault::HeldByCopy:
        // A holder of 0 or less means the process is not known, and the sentence then leaves the
        // number out.
        return fault.holder > 0
                   ? QStringLiteral("log.txt is held by another copy of the program (process %1).").arg(fault.holder)
                   : QStringLiteral("log.txt is held by another copy of the program.");
    case WriteFault::NoDataFolder:
        return QStringLiteral("There is no data folder.");
    case WriteFault::FolderNotMade:
        return QStringLiteral("The folder could not be created.");
    }
    return fault.error;
}

bool LogWords::confirmNewLog()
{
    const QString answer = station_.platform.dialogs->input(
        nullptr,
        QStringLiteral("Are you sure that you want to start a new log file?  This function will "
                       "ERASE the existing log file!\n\nTo verify that you want to start a new "
                       "log file, please type: YES"),
        QStringLiteral("WARNING - Your existing log file will be ERASED!"), QString());
    // Case does not matter but the rest must match exactly: "yes" confirms, while an empty answer
    // or "yes " with a trailing space does not.
    return answer.toUpper() == QLatin1String("YES");
}

void LogWords::logUnreadable()
{
    station_.platform.dialogs->unaskedMessage(nullptr, QStringLiteral("Error opening file."),
                                              QStringLiteral("File Error"));
}

void LogWords::cutLineSetAside(qsizetype wholeContacts, const QByteArray& line, const QString& keptAs)
{
    // The count is filled in first, by itself; the line and the path then go in together, so a
    // "%3" inside the damaged line is not taken for a place to fill. Latin-1 gives every byte a
    // character, so no byte of the line is lost in decoding.
    station_.platform.dialogs->unaskedMessage(
        nullptr,
        QStringLiteral("log.txt ended in a line cut short (a write that did not finish). The %1 whole contacts "
                       "before it are the log; this line was set aside:\n\n%2\n\nThe file as found was copied "
                       "to:\n%3")
            .arg(wholeContacts)
            .arg(QString::fromLatin1(line), native(keptAs)),
        LogFileName, MsgButtons::Ok, MsgIcon::Warning);
}

void LogWords::noteSetAside(const NoteAside& note)
{
    QString text;
    if (note.kind == NoteAside::SetAside)
        text = QStringLiteral("Something other than a file of its own stood beside log.txt where the copies of "
                              "the program leave their note:\n\n%1\n\nIt was set aside, untouched, as:\n%2")
                   .arg(native(note.notePath), native(note.aside));
    else if (note.kind == NoteAside::Blocked)
        text = QStringLiteral("Something other than a file of its own stands beside log.txt where the copies of "
                              "the program leave their note:\n\n%1\n\nIt could not be set aside (%2), so it is "
                              "left as it is and not used: the other copies take every change of log.txt as "
                              "one made outside the program.")
                   .arg(native(note.notePath), note.why);
    // A note of any other kind has left the text empty, and nothing is shown.
    if (!text.isEmpty())
        station_.platform.dialogs->unaskedMessage(nullptr, text, LogFileName, MsgButtons::Ok, MsgIcon::Warning);
}

void LogWords::writeFailed(const QString& path, const WriteFault& fault, bool changeNotStored)
{
    tellWriteFailure(station_, path, faultWords(fault), notStoredLead(changeNotStored));
}

void LogWords::foundNotKept(const FoundNotKept& notKept, bool changeNotStored)
{
    // Goes straight to tellFailure, so this message carries no count of waiting contacts.
    tellFailure(station_, notStoredLead(changeNotStored) + notKeptWords(notKept));
}

void LogWords::rewrittenFromMemory(const QString& keptAs)
{
    QString text = QStringLiteral("The log file had been changed outside the program and was rewritten from memory.");
    if (!keptAs.isEmpty())
        text += QStringLiteral("\n\nThe file as found was copied to:\n") + native(keptAs);
    station_.platform.dialogs->unaskedMessage(nullptr, text, LogFileName, MsgButtons::Ok, MsgIcon::Warning);
}

void LogWords::leftUnwritten(const LeftUnwritten& left)
{
    QString contacts;
    for (const LogRecord& r : left.contacts)
        contacts += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                        .arg(r.LogCall, r.LogSpc, r.LogDate, r.LogTime, r.LogBand, r.LogMode);
    // A file found changed that could not be kept takes precedence over the write fault as the
    // reason given.
    const QString why = left.notKept.any() ? notKeptWords(left.notKept) : faultWords(left.why);
    const qsizetype n = qsizetype(left.contacts.size());
    // No contacts in the list means that only an edit or a deletion was left. Otherwise 1 gives
    // "This contact" and 3 gives "These 3 contacts". Each contact line already ends in a line
    // break, so the one after %3 makes the blank line before the reason.
    QString text = n == 0
                       ? QStringLiteral("A change to the log (an edit or a deletion) could not be written to %1:\n\n%2\n\n")
                             .arg(native(left.path), why)
                       : QStringLiteral("%1 could not be written to %2:\n\n%3\n%4\n\n")
                             .arg(n == 1 ? QStringLiteral("This contact") : QStringLiteral("These %1 contacts").arg(n),
                                  native(left.path), contacts, why);
    if (!left.backupFault.failed())
        text += QStringLiteral("The whole log, with them, was written to:\n%1").arg(native(left.backup));
    else
        text += QStringLiteral("The whole log could not be written to the backup folder either:\n%1\n%2\n\n"
                               "Write these contacts down.")
                    .arg(native(left.backup), faultWords(left.backupFault));
    if (station_.platform.beeper)
        station_.platform.beeper->beep();
    // Uses message(), not the unaskedMessage() of the other reports, and beeps each time without
    // asking whether one is up.
    station_.platform.dialogs->message(nullptr, text, UnableToWrite, MsgButtons::Ok, MsgIcon::Critical);
}

QString waitingNote(const LogStore& log)
{
    if (log.waiting <= 0 && !log.changeWaits)
        return {};
    // Past the test above, a count of 0 means a change waits. Examples: 0 with a change gives "the
    // change waits", 1 with a change "1 contact and a change wait", 3 without one "3 contacts
    // wait".
    const QString wait = log.waiting <= 0  ? QStringLiteral("the change waits")
                         : log.changeWaits ? QStringLiteral("%1 and a change wait")
                                                 .arg(log.waiting == 1 ? QStringLiteral("1 contact")
                                                                       : QStringLiteral("%1 contacts").arg(log.waiting))
                         : log.waiting == 1 ? QStringLiteral("1 contact waits")
                                            : QStringLiteral("%1 contacts wait").arg(log.waiting);
    if (log.file.heldBy > 0)
        return QStringLiteral("log.txt held by copy %1: %2.").arg(log.file.heldBy).arg(wait);
    // A negative heldBy means a copy holds the file but its number is not known; 0 means no copy
    // holds it.
    if (log.file.heldBy != 0)
        return QStringLiteral("log.txt held by another copy: %1.").arg(wait);
    QString words = wait + QStringLiteral(" to be written to log.txt.");
    // Matters for "the change waits", which now begins the sentence; a leading digit is unchanged.
    words[0] = words[0].toUpper();
    return words;
}

bool isWaitingNote(const QString& text)
{
    // Recognises the notes by the fixed start and end of waitingNote's sentences, so a change of
    // wording there must be made here too.
    return text.startsWith(QStringLiteral("log.txt held by ")) || text.endsWith(QStringLiteral(" to be written to log.txt."));
}

QString outsideWords(const OutsideNote& note)
{
    switch (note.kind) {
    case OutsideNote::None:
        break;
    case OutsideNote::TakenIn:
        // notKept tells of the copy in the backup folder, not of the log: the outside change was
        // taken in either way.
        return note.notKept.failed() ? QStringLiteral("log.txt changed outside: taken in. No copy kept!")
                                     : QStringLiteral("log.txt changed outside: taken in. See BACKUP.");
    case OutsideNote::LogFull:
        return QStringLiteral("Log full! 11000 contacts. log.txt holds more.");
    }
    return {};
}

QString outsideDetail(const OutsideNote& note)
{
    switch (note.kind) {
    case OutsideNote::None:
        break;
    case OutsideNote::TakenIn: {
        const QString taken =
            QStringLiteral("log.txt was changed outside the program, and the log now follows it. This program's "
                           "earlier version of the contacts it changed");
        // The folder is named in both cases, and the reason is added only when the copy failed.
        return note.notKept.failed() ? QStringLiteral("%1 could not be kept in %2: %3")
                                           .arg(taken, native(note.keptIn), faultWords(note.notKept))
                                     : QStringLiteral("%1 is in %2").arg(taken, native(note.keptIn));
    }
    case OutsideNote::LogFull:
        return QStringLiteral("Another writer put %1 more contacts in log.txt than the log can hold. "
                              "They stay in log.txt; this program does not count them.")
            .arg(note.beyond);
    }
    return {};
}

void reportWriteFailure(Station& station, const QString& path, const QString& error)
{
    // The empty lead gives the same first line as writeFailed does for that path when no change
    // was lost, so both update one message.
    tellWriteFailure(station, path, error, QString());
}

} // namespace zr
