#include "spotting/AgwLink.h"

#include "logging/SpotRules.h"
#include "platform/Platform.h"
#include "spotting/SpotSettings.h"

#include <QWidget>

namespace zr {

namespace {

const QString Crlf = QStringLiteral("\r\n");
const QString Crlf2 = QStringLiteral("\r\n\r\n");
const QString CantConnect = QStringLiteral(
    "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and receive "
    "packet with your soundcard or devices such a Baypac:");

QByteArray bytes(const QString& s) { return s.toLatin1(); }

} // namespace

const QString AgwLink::Caption = QStringLiteral("DX Spotting Setup");

QString agwLineBreaks(const QString& data)
{
    QString out;
    out.reserve(data.size() + data.size() / 8);
    for (const QChar c : data) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            out += Crlf;
        else
            out += c;
    }
    return out;
}

QString agwFrameText(const QString& data, bool stationConnected)
{
    QString text = agwLineBreaks(data);
    if (!stationConnected) {
        // A monitored frame's first line is the engine's header.
        const qsizetype lf = text.indexOf(QLatin1Char('\n'));
        if (lf >= 0)
            text.remove(0, lf + 1);
        text = spots::trimSpaces(text);
    }
    if (text == Crlf)
        text.clear();
    else if (text.size() > 4 && text.endsWith(Crlf2))
        text.chop(2);
    return text;
}

AgwLink::AgwLink(SpotLinkHost& host) : host_(host) {}

AgwLink::~AgwLink() = default;

void AgwLink::open()
{
    const Platform& p = host_.platform();
    if (ownCall.isEmpty()) {
        if (p.beeper)
            p.beeper->beep();
        if (p.dialogs)
            p.dialogs->unaskedMessage(host_.window(),
                                      QStringLiteral("Please enter your call sign on the setup form to transmit!"),
                                      QStringLiteral("Call Sign Required!"), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    if (!engine_ && p.packetEngines)
        engine_ = p.packetEngines->create();
    // A call the engine would cut short is refused by it: the same failure.
    if (!engine_ || engine_->AGWStartPoll(bytes(ownCall), bytes(appName)) == 0) {
        failed();
        return;
    }
    host_.setTimerOn(true);
    host_.pane().append(Crlf + QStringLiteral("** Successfully connected to AGW Packet Engine **")
                        + Crlf2);
}

void AgwLink::failed()
{
    const Platform& p = host_.platform();
    // Without the network module no engine can be reached: the operator is
    // told which module is missing.
    const QString why = engine_ ? engine_->unavailable() : QString();
    if (p.dialogs)
        p.dialogs->unaskedMessage(
            host_.window(),
            CantConnect + QStringLiteral("\n\n") + (why.isEmpty() ? QString() : why + QStringLiteral("\n\n"))
                + AgwDownloadLine + QStringLiteral("\n\n")
                + QStringLiteral("- Make sure the AGW Packet Engine software is running and "
                                 "configure it as described on the AGW Packet Engine website."),
            QStringLiteral("Unable to connect to the AGW Packet Engine."), MsgButtons::Ok,
            MsgIcon::Critical);
    host_.setListening(false);
    host_.pane().append(
        CantConnect + Crlf2 + (why.isEmpty() ? QString() : why + Crlf2) + AgwDownloadLine + Crlf2
        + QStringLiteral("- Run the Packet Engine software and configure it as described on the AGW "
                         "Packet Engine website for your sound card or TNC.")
        + Crlf2 + QStringLiteral("- Click Open from this program.") + Crlf2);
    // A failure while the window restores the saved link: the operator sees
    // the window.
    if (!host_.window()->isVisible())
        host_.window()->show();
    host_.setTimerOn(false);
}

void AgwLink::put(const QString& call, char16_t kind, const QString& data)
{
    if (engine_)
        engine_->AGWPutData(bytes(call), bytes(data), kind);
}

void AgwLink::send(const QString& line)
{
    if (line.startsWith(QLatin1Char(':'))) {
        const QString command = line.mid(1, 1).toUpper();
        if (command == QLatin1String("D")) {
            // The station stays connected until the engine reports it gone.
            if (!AgwConnectedCall.isEmpty())
                put(AgwConnectedCall, u'd');
        } else if (command == QLatin1String("C")) {
            const QString target = spots::trimSpaces(line.mid(2)).toUpper();
            // The engine keeps nine characters of a call: a longer one would
            // connect to somebody else.
            if (target.isEmpty() || target.size() > PacketEngine::MaxCall) {
                if (const Platform& p = host_.platform(); p.dialogs)
                    p.dialogs->message(
                        host_.window(),
                        QStringLiteral("You must enter a call sign to connect to such as :C Corvane"),
                        QStringLiteral("Call sign Required"), MsgButtons::Ok, MsgIcon::Warning);
                return;
            }
            put(target, u'c');
            put(target, u'P');
        }
        return;
    }
    if (!AgwConnectedCall.isEmpty())
        put(AgwConnectedCall, u'D', line + QLatin1Char('\r'));
}

void AgwLink::poll()
{
    if (!engine_)
        return;
    // The engine went away (everything it sent before is handed on first):
    // the link closes as Close Port closes it.
    if (engine_->connectionLost()) {
        host_.closePort();
        return;
    }
    QByteArray callBytes, dataBytes;
    int kind = 0;
    int length = 0;
    if (!engine_->AGWGetData(callBytes, dataBytes, kind, length))
        return;
    const qsizetype nul = callBytes.indexOf('\0');
    const QString call = QString::fromLatin1(nul >= 0 ? callBytes.left(nul) : callBytes);
    const QString data = QString::fromLatin1(dataBytes.left(std::max(0, length)));
    const QString kindChar = kind >= 0 && kind <= 0xFF ? QString(QChar(kind)) : QString();
    const QString shown = kindChar + call + QLatin1Char(' ') + agwLineBreaks(data);
    const bool connected = !AgwConnectedCall.isEmpty();
    const QString text = agwFrameText(data, connected);
    TerminalPane& pane = host_.pane();

    // A spot not in the pane's recent end: "DX" at its first or second
    // character (the columns still count from its first).
    const qsizetype dx = text.indexOf(QLatin1String("DX"), 0, Qt::CaseInsensitive);
    if (!pane.showsRecently(text) && (dx == 0 || dx == 1)) {
        pane.append(text);
        const DxSpotLine spot = DxSpotLine::parse(text);
        host_.ForwardSpot(spot.freq, spot.call, text);
        pane.trim();
    }
    const bool dxOnly = host_.dxOnly();
    const bool dxText = text.startsWith(QLatin1String("DX"));
    // The connected station's own traffic.
    if (connected && call.compare(AgwConnectedCall, Qt::CaseInsensitive) == 0 && !dxOnly && !dxText) {
        pane.append(text);
        pane.trim();
    }
    // Monitored traffic with its kind and station in front; a frame that
    // mentions "DX " and is no spot at its start is left out.
    if (!connected && !dxOnly && !shown.contains(QLatin1String("DX "), Qt::CaseInsensitive)
        && !dxText) {
        pane.append(shown);
        pane.trim();
    }

    Beeper* beeper = host_.platform().beeper;
    if (kind == 'd' && connected && call.compare(AgwConnectedCall, Qt::CaseInsensitive) == 0) {
        if (beeper) {
            beeper->beep();
            beeper->beep();
        }
        pane.append(Crlf + QStringLiteral("** Disconnected from ") + call + QStringLiteral(" **")
                    + Crlf);
        pane.trim();
        host_.window()->setWindowTitle(Caption);
        AgwConnectedCall.clear();
    } else if (kind == 'c' && !connected) {
        AgwConnectedCall = call;
        pane.append(QStringLiteral("** Connected to ") + call + QStringLiteral(" **"));
        host_.window()->setWindowTitle(Caption + QStringLiteral(" - Connected to ") + call);
        pane.trim();
        if (beeper)
            beeper->beep();
    }
}

void AgwLink::close()
{
    if (!AgwConnectedCall.isEmpty()) {
        put(AgwConnectedCall, u'd');
        host_.window()->setWindowTitle(Caption);
        AgwConnectedCall.clear();
    }
    if (engine_)
        engine_->AGWClose();
}

void AgwLink::unload(bool chosen)
{
    if (!AgwConnectedCall.isEmpty())
        put(AgwConnectedCall, u'd');
    if (chosen && engine_)
        engine_->AGWClose();
}

} // namespace zr
