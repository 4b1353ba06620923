#include "spotting/TncLink.h"

#include "platform/Platform.h"

namespace zr {

QString TncFields::TncSettings() const
{
    QString baud = TncBaud;
    while (baud.endsWith(QLatin1Char(' ')))
        baud.chop(1);
    return baud + QLatin1Char(',') + TncParity + QLatin1Char(',') + TncDataBits + QLatin1Char(',')
           + TncStopBits;
}

TncLink::TncLink(SpotLinkHost& host) : host_(host) {}

TncLink::~TncLink() = default;

bool TncLink::portOpen() const { return false; }

void TncLink::open() { failed(); }

void TncLink::send(const QString&) {}

bool TncLink::sendChar(char) { return false; }

void TncLink::poll() {}

void TncLink::close() {}

void TncLink::failed() {}

} // namespace zr
