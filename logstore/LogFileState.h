#pragma once
// What this program knows of "log.txt": the file as it last read or wrote
// it, the copies' note, the lock's holder, the files a rewrite replaced.
// Only the reads and writes of the log change it.

#include "logstore/LogFileMark.h"

#include <QByteArrayView>
#include <memory>
#include <optional>
#include <vector>

namespace zr {

struct LogFileState {
    // "log.txt" as this program last read or wrote it; nothing before the
    // first load. An append or a rewrite first checks that the file is still
    // as the mark says (while nothing changed: for an append, one look at the
    // file it opened to write to; for a rewrite, one stat).
    std::optional<LogFileMark> mark;
    // The hash (recordHash) of each record of the file that mark
    // describes, in the file's order: the store's records, then those kept
    // beyond its capacity. Against them a change found in the file and a
    // change made in the store are told apart: a record of the store that
    // differs from its line here was changed by this program, a line of the
    // file that differs was changed by another.
    std::vector<quint64> lines;
    // The copies' note beside "log.txt" as this program last read it or left
    // it (CopyNote).
    std::optional<CopyNote> copyNote;
    // Something that is no file of its own stands at the note's name and
    // could not be set aside: the operator was told (once).
    bool copyNoteBlocked = false;
    // "log.txt" as records 1..readCount were last read from it or written to
    // it by the log's reads and writes, told by the size and hash of its bytes;
    // nothing while the store may hold anything else. A reload that finds the file with these bytes and
    // LogCount - waiting equal to readCount keeps the store as it is. A record changed
    // in the store is saved with SaveLog, which brings these up to date. A
    // record written that the file holds otherwise (a double quote, a line
    // break, a letter outside Latin-1) leaves them empty, so the next reload
    // reads what the file holds. While held, they describe the bytes that
    // mark describes.
    struct Bytes {
        qint64 size = 0;
        quint64 hash = FileHashStart;   // fileHash
        void append(QByteArrayView more)
        {
            hash = fileHash(more, hash);
            size += more.size();
        }
    };
    std::optional<Bytes> readBytes;
    int readCount = 0;
    // Another copy of the program held "log.txt" (the station folder's lock)
    // at the last write: its process id, -1 when not known; 0 otherwise.
    // Nothing is written without the lock: the contacts wait meanwhile.
    qint64 heldBy = 0;
    // The last few files "log.txt" that a rewrite replaced, kept open:
    // another program that holds one open may go on appending to it after
    // the rename. Each look reads what they grew by since (known: the bytes
    // already accounted for) and takes its whole records in, in order, as
    // contacts waiting to be written to "log.txt".
    struct ReplacedFile {
        int fd = -1;
        qint64 known = 0;
        ReplacedFile(int fd, qint64 known) : fd(fd), known(known) {}
        ~ReplacedFile();
        ReplacedFile(const ReplacedFile&) = delete;
        ReplacedFile& operator=(const ReplacedFile&) = delete;
    };
    std::vector<std::shared_ptr<ReplacedFile>> replacedFiles;
};

} // namespace zr
