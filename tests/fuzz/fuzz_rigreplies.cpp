// The rig's replies as the poll reads them. The first byte chooses the rig
// entry, the second the window's options; the rest is a series of replies,
// each a length byte and that many bytes, one reply per read tick. The poll
// runs a send and a read tick per reply and hands what it read on as the
// window does; each reply is also read as the Pegasus program's reply file.
// What the poll shows and hands on must stay within the modes it knows and
// within bounded texts.
#include "logging/RigBandRules.h"
#include "platform/SerialPort.h"
#include "rig/Parsers.h"
#include "rig/RigPoll.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>
#include <utility>

namespace {

// A port that answers each read with the next reply.
class ReplyPort : public zr::SerialPort {
public:
    QByteArray next;
    void setPortNumber(int) override {}
    int portNumber() const override { return 1; }
    bool setSettings(const QString&) override { return true; }
    QString settings() const override { return {}; }
    void setHandshaking(zr::SerialHandshake) override {}
    bool open(QString*) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool setDtr(bool) override { return true; }
    bool setRts(bool) override { return true; }
    bool write(const QByteArray&) override { return true; }
    QByteArray readAll() override { return std::exchange(next, {}); }
    qint64 bytesToWrite() const override { return 0; }
    bool waitForInput(int) override { return false; }
    bool waitForSent(int) override { return true; }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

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
    const int options = input.isEmpty() ? 0 : static_cast<unsigned char>(input.front());
    if (!input.isEmpty())
        input.remove(0, 1);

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

    ReplyPort port;
    zr::PollState state;
    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype length = static_cast<unsigned char>(input[at]);
        const QByteArray reply = input.mid(at + 1, length);
        at += 1 + length;

        checkReading(zr::ParsePegasusReply(reply));

        check(!zr::PollTick(&port, in, state));   // the send tick
        port.next = reply;
        const auto reading = zr::PollTick(&port, in, state);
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
