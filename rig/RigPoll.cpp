/*
 * Polls the rig in alternating ticks that share one PollState. PollTick goes by AwaitingReply:
 * while it is false, sendTick encodes and writes the entry's requests and sets it; while it is
 * true, readTick takes the input, merges what parseReply found into the state and clears it.
 * Frequency and mode outlive a tick this way, so a reply that carries only a frequency still gives
 * a reading with the last known mode.
 */
#include "rig/RigPoll.h"

#include "platform/Platform.h"
#include "platform/SerialPort.h"
#include "rig/BandPlan.h"
#include "rig/HexText.h"

#include <QDir>

namespace zr {

namespace {

// The bytes of one request, or nothing when it must not be sent (too short),
// or a failure (a pair that is not hexadecimal).
enum class Encoded { Send, Skip, Fail };

Encoded encode(const RigEntry& e, const QString& request, bool convertToHex, QByteArray& out)
{
    if (request.size() < e.minRequestLength)
        return Encoded::Skip;
    switch (e.form) {
    case RequestForm::Text:
        out = request.toLatin1();
        return Encoded::Send;
    case RequestForm::TextCr:
        out = request.toLatin1() + '\r';
        return Encoded::Send;
    case RequestForm::OtherText:
        out = convertToHex ? HexTextToBytes(request) : request.toLatin1();
        return out.isEmpty() ? Encoded::Skip : Encoded::Send;
    case RequestForm::BytePairs:
        // Pairs with one separator between them take 3n - 1 characters: for 5 bytes the first 14
        // are read and the rest is ignored. A wrong byte count fails the whole tick.
        out = HexTextToBytes(request.left(e.requestBytes * 3 - 1));
        return out.size() == e.requestBytes ? Encoded::Send : Encoded::Fail;
    case RequestForm::None:
        break;
    }
    return Encoded::Skip;
}

bool sendTick(SerialPort* port, const PollInputs& in, PollState& s)
{
    const RigEntry& e = *in.entry;
    // While the port still has output waiting, nothing new is queued, but the tick still hands
    // over to a read tick. A null port gets past this test and fails in the write loop if there is
    // a request to send.
    if (!port || port->bytesToWrite() == 0) {
        QList<QByteArray> requests;
        // The phase advances in a copy that is stored only after the writes succeed, so a failed
        // Alternate tick asks for the same thing again.
        int phase = s.RigPollPhase;
        auto add = [&](const QString& request) {
            QByteArray bytes;
            const Encoded r = encode(e, request, in.convertToHex, bytes);
            if (r == Encoded::Send)
                requests.append(bytes);
            return r != Encoded::Fail;
        };
        switch (e.plan) {
        case RequestPlan::Both:
            // Both requests are encoded before either is written, so a mode request that fails to
            // encode holds back the frequency request too.
            if (!add(in.freqRequest) || !add(in.modeRequest))
                return false;
            break;
        case RequestPlan::FrequencyOnly:
            if (!add(in.freqRequest))
                return false;
            break;
        case RequestPlan::Alternate:
            if (!add(phase == 0 ? in.freqRequest : in.modeRequest))
                return false;
            phase = phase == 0 ? 1 : 0;
            break;
        case RequestPlan::None:
            break;
        }
        for (const QByteArray& bytes : requests)
            if (!port || !port->write(bytes))
                return false;
        s.RigPollPhase = phase;
    }
    s.AwaitingReply = true;
    s.RigReplyBuffer.clear();
    return true;
}

std::optional<PollReading> readTick(SerialPort* port, const PollInputs& in, PollState& s)
{
    const RigEntry& e = *in.entry;
    std::optional<PollReading> out;
    if (e.usesPort && port)
        s.RigReplyBuffer = port->readAll().left(SerialPort::maxInput);
    // An entry that uses no port is parsed at every read tick, with an empty buffer. A port entry
    // without input goes straight to the reset below.
    if (!e.usesPort || !s.RigReplyBuffer.isEmpty()) {
        ReplyContext c;
        c.frequencyRequest = in.freqRequest;
        c.modeRequest = in.modeRequest;
        // Under Alternate, 1 means that the last request written asked for the frequency, because
        // sendTick has already moved the phase on.
        c.pollPhase = s.RigPollPhase;
        c.pegasusFile = in.pegasusFile;
        const RigReading r = parseReply(e, s.RigReplyBuffer, c);
        if (r.frequency)
            s.RigFrequency = *r.frequency;
        if (r.mode)
            s.RigMode = *r.mode;
        if (r.vfo)
            s.RigVfo = *r.vfo;
        // Must follow the storing of the reply's values: it works from the new frequency and may
        // replace the reply's mode.
        if (in.modeSource == ModeSource::Frequency)
            ModeFromSubBand(s.RigFrequency, s.RigMode);

        PollReading p;
        // A frequency of 0 (none read yet) is neither shown nor logged.
        if (s.RigFrequency > 0) {
            p.frequencyText = formatRigFrequency(s.RigFrequency);
            if (in.useFrequency)
                p.handFrequency = s.RigFrequency;
        }
        p.mode = s.RigMode;
        p.reply = in.convertFromHex ? BytesToHexText(s.RigReplyBuffer)
                                    : QString::fromLatin1(s.RigReplyBuffer);
        if (in.modeSource != ModeSource::DontUse)
            p.handMode = s.RigMode;
        out = p;
    }
    s.RigReplyBuffer.clear();
    s.AwaitingReply = false;
    return out;
}

} // namespace

std::optional<PollReading> PollTick(SerialPort* port, const PollInputs& in, PollState& s)
{
    if (!in.entry)
        return std::nullopt;
    if (s.AwaitingReply)
        return readTick(port, in, s);
    sendTick(port, in, s);
    return std::nullopt;
}

QString formatRigFrequency(float mhz)
{
    // 0.475 is printed as 0.47500 and becomes .47500, while 10.1 does not start with "0." and
    // stays 10.10000.
    QString text = QString::number(double(mhz), 'f', 5);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    return text;
}

QString pegasusReplyFile(const SettingsStore* settings, const Environment* env)
{
    QString driveC;
    if (settings)
        driveC = settings->get(QStringLiteral("Corvane_Software"), QStringLiteral("Paths"),
                               QStringLiteral("DriveC"));
    if (driveC.isEmpty() && env)
        driveC = QDir(env->homeDir()).filePath(QStringLiteral(".wine/drive_c"));
    return QDir(driveC).filePath(QStringLiteral("Pegasus/PEGASUS.OUT"));
}

} // namespace zr
