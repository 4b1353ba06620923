/*
 * Turns received bytes into frames and frames into bytes, keeping no state between calls. A
 * receiver measures its buffer with agwFrameSize first and passes exactly that many bytes to
 * decodeAgwFrame, which does not read the length field itself.
 */
#include "platform/AgwFrame.h"

#include <QtEndian>

namespace zr {

namespace {

constexpr int CallField = 10;
constexpr int CallFromAt = 8;
constexpr int CallToAt = 18;
constexpr int DataLenAt = 28;

QByteArray callField(QByteArrayView header, int at)
{
    QByteArray call = header.sliced(at, CallField).toByteArray();
    const qsizetype nul = call.indexOf('\0');
    if (nul >= 0)
        call.truncate(nul);
    return call;
}

} // namespace

qsizetype agwFrameSize(QByteArrayView received)
{
    if (received.size() < AgwHeaderSize)
        return 0;
    const quint32 length = qFromLittleEndian<quint32>(received.data() + DataLenAt);
    // Compared while still unsigned, so a length field of 0xFFFFFFFF gives -1 instead of turning
    // into a negative size.
    if (length > quint32(AgwMaxFrameData))
        return -1;
    return received.size() >= AgwHeaderSize + qsizetype(length) ? AgwHeaderSize + qsizetype(length)
                                                                 : 0;
}

AgwFrame decodeAgwFrame(QByteArrayView whole, int maxData)
{
    AgwFrame frame;
    if (whole.size() < AgwHeaderSize)
        return frame;
    frame.kind = whole[4];
    frame.from = callField(whole, CallFromAt);
    frame.to = callField(whole, CallToAt);
    QByteArray data = whole.sliced(AgwHeaderSize).toByteArray();
    // Monitor and status texts end with a NUL; data frames carry bytes as sent.
    if (frame.kind != 'D' && data.endsWith('\0'))
        data.chop(1);
    // Cut only after the NUL is gone, so a text of exactly maxData bytes plus its NUL stays whole.
    data.truncate(maxData);
    frame.data = data;
    return frame;
}

QByteArray encodeAgwFrame(char kind, const QByteArray& from, const QByteArray& to,
                          const QByteArray& data, quint8 pid)
{
    QByteArray frame(AgwHeaderSize, '\0');
    frame[4] = kind;
    frame[6] = char(pid);
    // Replaces as many bytes as it inserts, so the header stays 36 long: K1ABC fills bytes 8 to 12
    // and leaves 13 to 17 zero.
    frame.replace(CallFromAt, int(qMin<qsizetype>(from.size(), CallField)), from.left(CallField));
    frame.replace(CallToAt, int(qMin<qsizetype>(to.size(), CallField)), to.left(CallField));
    qToLittleEndian<quint32>(quint32(data.size()), frame.data() + DataLenAt);
    frame.append(data);
    return frame;
}

} // namespace zr
