#pragma once
// The frames of the packet engine's TCP API (AGWPE's published interface):
// a 36-byte little-endian header (radio port, kind, PID, CallFrom and CallTo
// of 10 bytes each, data length, user) and the data. No socket here: the
// engine's connection hands its bytes to these.

#include <QByteArray>
#include <QByteArrayView>

namespace zr {

struct AgwFrame {
    char kind = 0;
    QByteArray from, to, data;
};

inline constexpr int AgwHeaderSize = 36;
inline constexpr int AgwMaxFrameData = 64 * 1024;   // more means a broken engine

// The length of the whole frame at the start of the bytes, 0 when it is not
// all there yet, -1 when its header announces more than AgwMaxFrameData.
qsizetype agwFrameSize(QByteArrayView received);

// The frame of one whole frame's bytes (as agwFrameSize measured them): the
// calls end at their first NUL, a NUL ending the data of any but a data
// frame ('D') is dropped, and the data is cut to maxData bytes.
AgwFrame decodeAgwFrame(QByteArrayView whole, int maxData);

// A frame's bytes: calls of at most 10 bytes, the data as it is.
QByteArray encodeAgwFrame(char kind, const QByteArray& from, const QByteArray& to,
                          const QByteArray& data, quint8 pid = 0);

} // namespace zr
