#pragma once
// Readers of the rig's replies. Each takes the bytes one read tick took from
// the port and returns only what a complete field of them gives: a reply cut
// short, noise, or a field that is not a number leaves that value out, and the
// poll keeps the value it had. No reader looks outside its buffer.

#include "rig/RigEntries.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace zr {

// What one reply gave. The mode is "CW" or "PH" ("AM", "FM" from the 757's
// status); the VFO digit comes only with the IF status reply.
struct RigReading {
    std::optional<float> frequency;   // MHz
    std::optional<QString> mode;
    std::optional<int> vfo;

    // Takes the values of a later reading over these.
    void merge(const RigReading& later);
};

// Text replies. Frequencies are decimal digits of hertz, kept to 10 Hz.
RigReading ParseKenwoodFrequency(QByteArrayView reply, QStringView frequencyRequest);
RigReading ParseKenwoodMode(QByteArrayView reply);
RigReading ParseKenwoodIfReply(QByteArrayView reply);
RigReading ParseFtdx9000Reply(QByteArrayView reply, QStringView frequencyRequest,
                              QStringView modeRequest);
RigReading ParseOrionFrequency(QByteArrayView reply);
RigReading ParseOrionMode(QByteArrayView reply);

// Byte replies.
// CI-V frames FE FE to from command data FD. A frame counts only when closed
// by FD and holding the data its command needs: frequencyBytes BCD bytes
// (least significant first) for command 03, at least one byte for 04.
RigReading ParseCivFrequency(QByteArrayView reply, int frequencyBytes);
RigReading ParseCivMode(QByteArrayView reply);
RigReading ParseYaesuStatus(QByteArrayView reply);
RigReading ParseYaesu757Status(QByteArrayView reply);
RigReading ParseYaesuBinaryStatus(QByteArrayView reply, const YaesuBinaryLayout& layout);
RigReading ParseFrontPanelFrequency(QByteArrayView reply);
RigReading ParseFrontPanelMode(QByteArrayView reply);
// The Pegasus control program's reply file: a frequency in MHz and a mode
// text, as comma- or line-separated items. A file that is missing or whose
// frequency is not a number gives nothing.
RigReading ReadPegasusReply(const QString& path);
// The same for the file's bytes.
RigReading ParsePegasusReply(const QByteArray& fileBytes);

// The reading an entry's reply gives; alternating entries read the frequency
// after a frequency request (phase 1) and the mode otherwise.
struct ReplyContext {
    QStringView frequencyRequest;
    QStringView modeRequest;
    int pollPhase = 0;
    QString pegasusFile;
};
RigReading parseReply(const RigEntry& entry, QByteArrayView reply, const ReplyContext& context);

} // namespace zr
