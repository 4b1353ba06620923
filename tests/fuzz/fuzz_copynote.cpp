// The note another copy of the program left beside "log.txt": whatever the
// file holds, a note read from it stands for a file of its own size at the
// most (every size it grew from within it, at most the notes' number of
// them), and a note written reads back as written.
#include "logstore/LogFileLook.h"
#include "tests/fuzz/FuzzInput.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using zr::fuzz::check;
    static const QString logPath = zr::fuzz::scratchDir().filePath(QStringLiteral("log.txt"));
    {
        QFile f(zr::copyNotePath(logPath));
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray bytes = zr::fuzz::bytes(data, size);
        check(f.write(bytes) == bytes.size());
    }
    const std::optional<zr::CopyNote> note = zr::readCopyNote(logPath);
    if (!note)
        return 0;
    check(note->stamp.size >= 0 && note->grownFrom.size() <= zr::CopyNoteGrowths);
    for (const zr::CopyNote::Was& was : note->grownFrom)
        check(was.size >= 0 && was.size <= note->stamp.size);
    // Left again by a copy that appended to the file it describes.
    zr::LogFileState file;
    file.copyNote = note;
    zr::LogFileMark written;
    written.stamp = note->stamp;
    written.stamp.size += 10;
    written.hash = note->hash + 1;
    written.settled = true;
    zr::LogFileMark appendedTo;
    appendedTo.stamp = note->stamp;
    appendedTo.hash = note->hash;
    zr::leaveCopyNote(file, logPath, written, appendedTo);
    const std::optional<zr::CopyNote> again = zr::readCopyNote(logPath);
    check(again && again->stamp == written.stamp && again->hash == written.hash && again->settled
          && !again->grownFrom.empty() && again->grownFrom.size() <= zr::CopyNoteGrowths
          && again->grownFrom.front().size == note->stamp.size && again->grownFrom.front().hash == note->hash);
    return 0;
}
