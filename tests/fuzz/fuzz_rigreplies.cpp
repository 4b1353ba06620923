// The rig's replies as the poll reads them. The first byte chooses the rig
// entry, the second the window's options; the rest is a series of replies,
// each a length byte and that many bytes, one reply per read tick. The poll
// runs a send and a read tick per reply and hands what it read on as the
// window does; each reply is also read as the Pegasus program's reply file.
// What the poll shows and hands on must stay within the modes it knows and
// within bounded texts.
#include "logging/RigBandRules.h"
#include "platform/fake/FakeSerialPort.h"
#include "rig/Parsers.h"
#include "rig/RigPoll.h"
#include "tests/fuzz/FuzzInput.h"

#include <memory>

using zr::fuzz::check;

namespace {

bool knownMode(const QString& mode)
{
    return mode.isEmpty() || mode == QLatin1String("CW") || mode == QLatin1String("PH")
        || mode == QLatin1String("AM") || mode == QLatin1String("FM");
}

void checkReading(const zr::RigReading& r)
{
    if (r.mode)
        check(knownMode(*r.mode));
    if (r.vfo)
        check(*r.vfo >= 0 && *r.vfo <= 9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray input = zr::fuzz::bytes(data, size);
    const zr::RigEntry& entry = zr::rigEntries()[zr::fuzz::choice(input, zr::RigEntryCount)];
    const int options = zr::fuzz::choice(input, 256);

    zr::PollInputs in;
    in.entry = &entry;
    in.freqRequest = QString::fromLatin1(entry.frequencyRequest);
    in.modeRequest = QString::fromLatin1(entry.modeRequest);
    in.convertToHex = entry.convertToHex;
    in.convertFromHex = options & 1;
    in.useFrequency = options & 2;
    in.modeSource = zr::ModeSource(1 + (options >> 2) % 3);
    // No reply file: the Pegasus reader is fed the replies directly below.
    in.pegasusFile = QStringLiteral("/nonexistent/PEGASUS.OUT");

    // The rig's end of COM 1 holds the reply the next read tick takes.
    zr::FakeSerialPorts ports;
    const std::unique_ptr<zr::SerialPort> port = ports.create();
    port->setPortNumber(1);
    port->open(nullptr);
    zr::FakeSerialPeer& rig = *ports.peer(1);
    zr::PollState state;
    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype length = static_cast<unsigned char>(input[at]);
        const QByteArray reply = input.mid(at + 1, length);
        at += 1 + length;

        checkReading(zr::ParsePegasusReply(reply));

        check(!zr::PollTick(port.get(), in, state));   // the send tick
        rig.written.clear();
        rig.writes.clear();
        rig.input = reply;
        const auto reading = zr::PollTick(port.get(), in, state);
        if (!reading)
            continue;
        check(knownMode(reading->mode));
        check(reading->reply.size() <= 3 * reply.size());
        if (reading->frequencyText)
            check(reading->frequencyText->size() <= 50);
        if (state.RigVfo != 10)
            check(state.RigVfo >= 0 && state.RigVfo <= 9);
        if (reading->handFrequency) {
            zr::rigBandToSelect(*reading->handFrequency, QStringLiteral("20"), options & 32);
            if (const auto text = zr::rigFrequencyText(*reading->handFrequency))
                check(text->size() <= 50);
        }
        if (reading->handMode)
            zr::rigModeToSelect(*reading->handMode, QStringLiteral("CW"));
    }
    return 0;
}
