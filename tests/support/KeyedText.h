#pragma once
// Reads back the text a key line keyed: the recorded line changes become
// Morse units at a known speed, and the units characters and word spaces.

#include "platform/fake/FakePlatform.h"

#include <QString>
#include <QVector>

namespace zr {

// Key-down intervals [downNs, upNs) of one line, from a record of changes.
struct KeyDown {
    std::int64_t downNs = 0;
    std::int64_t upNs = 0;
};
QVector<KeyDown> keyDowns(const QVector<KeyLineChange>& changes, KeyLineId line);

// The text of key-down intervals at a unit length: a gap of 3 units ends a
// character, 7 or more also a word. A character the table lacks reads "*".
QString decodeKeyDowns(const QVector<KeyDown>& downs, double unitMs);

} // namespace zr
