#pragma once
// Bringing "log.txt" as found together with the store, as a function of what
// each holds and nothing else: no file is opened, no store touched.
//
// The file as this program last read or wrote it (base: the hash of each of
// its records, recordHash) is what both sides started from. Against it the
// store's own changes (a record that differs from its base line, a record
// deleted, records added behind) and the file's (a line that differs, a line
// gone, a line added) are told apart, and records are matched by what they
// hold, not by their place: another copy may have deleted or added records
// before them.

#include "logstore/LogRecordFormat.h"

#include <functional>
#include <vector>

namespace zr {

// A record deleted in the store that the file still held when it was last
// read or written: its place among the base records and what it held.
struct DeletedRecord {
    int line = 0;
    LogRecord record;
};

// The records of base paired with those of found (both by their hashes):
// result[b] is the record found for base record b, -1 for none. A record
// found as it was is paired by its content (the n-th record of a content in
// base with the n-th of it found), as many of them as stay in order on both
// sides; between two such pairs, the records are paired in order as the same
// contacts changed where sameContact says so: a record put in the place of
// another is another contact.
std::vector<int> pairRecords(const std::vector<quint64>& base, const std::vector<quint64>& found,
                             const std::function<bool(int b, int f)>& sameContact);

// Whether two versions of a record are the same contact: made at the same
// time, or with the same call, band and mode (its time corrected).
bool madeAsOne(const LogRecord& a, const LogRecord& b);

// Whether two versions of a record, each changed from the record whose hash
// is base by another field (one copy its time, the other its call), come
// from that one record: some mix of their fields, each from one of them, is
// the record base hashes (a few differing fields at the most).
bool changedFromOne(const LogRecord& a, const LogRecord& b, quint64 base);

// The base records that found lost: not paired, and not there elsewhere
// either (a line moved). held(b): whether this program holds base record b
// (not deleted here).
std::vector<bool> lostRecords(const std::vector<quint64>& base, const std::vector<quint64>& found,
                              const std::vector<int>& pairs, const std::function<bool(int b)>& held);

// What the store holds against the file: its records in the file's order
// (records 1..LogCount - waiting, then those kept beyond the capacity;
// record(m) for m in 0..count - 1), those of them deleted since the file was
// last read or written gone from among them and listed in deletions.
struct StoreSide {
    const std::vector<quint64>& base;
    int count = 0;
    std::function<const LogRecord&(int m)> record;
    const std::vector<DeletedRecord>& deletions;
};

// What the log becomes when the file as found wins over the store.
struct Merged {
    // The log's records, in the file's order (the contacts waiting are not
    // among them: they stay behind).
    std::vector<LogRecord> records;
    // The versions that the log no longer holds, in the order met: the
    // store's version of a record that the file changed or lost, the file's
    // of one both changed (the store's change wins).
    std::vector<LogRecord> replaced;
    bool rewrite = false;    // the log holds changes that the file does not
    bool restored = false;   // records the file lost came back from the store
    bool leftAlone = false;  // mayWrite false and records lost: nothing merged
};

// The file as found (file) wins: its records become the log's, with the
// changes that the store holds and the file does not made to them (a record
// changed by this program, a record deleted, records added). Where both
// sides changed a record, the store's change wins; a record this program
// changed that the file no longer holds is kept, where it stood. Unless
// byCopy (another copy of the program wrote the file so), the file loses no
// record: a record of the store that it lost comes back where it stood.
// mayWrite false: a file that would have records come back is left alone.
Merged mergeWithFile(const StoreSide& store, std::vector<LogRecord> file, bool byCopy, bool mayWrite);

// Whether the file as found lost a record that the store holds (not
// deleted here): merged, unless another copy wrote it so, it would come back.
bool fileLosesHeld(const StoreSide& store, const std::vector<LogRecord>& file);

} // namespace zr
