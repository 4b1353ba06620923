/*
 * Turns the spotting window's saved options into a byte stream and back, and holds the window's
 * fixed texts and the checks on what is typed in its boxes. Reading and writing share no table of
 * fields: the chain of reads and the chain of writes name the same fields in the same order, and a
 * change to one needs the same change in the other. The small converters at the top return nothing
 * for an unusable item, which lets the reader choose between stopping and falling back to zero.
 * The remaining functions depend only on their arguments and fixed text, so they can be called in
 * any order.
 */
#include "spotting/SpotSettings.h"

#include "logging/SpotRules.h"
#include "logstore/SeqFile.h"

#include <cmath>

namespace zr {

namespace {

// A whole number read from an item, rounded as the runtime does; nothing
// when it is no number or falls outside lo..hi.
std::optional<int> byteInRange(const SeqItem& item, int lo, int hi)
{
    const auto v = spots::numericValue(item.text);
    // Infinity and NaN have to go before the conversion to int. NaN would pass the range test
    // below, since both comparisons with it are false, and converting it to int is undefined.
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    // The range is tested after rounding, so with limits 0 to 10 a value of 10.4 is taken as 10,
    // while 10.6 becomes 11 and is refused.
    const double r = std::nearbyint(*v);
    if (r < lo || r > hi)
        return std::nullopt;
    return int(r);
}

// A check box's value: 0 or 1 (#FALSE# reads as 0); nothing for anything
// else.
std::optional<int> checkValue(const SeqItem& item)
{
    if (item.text.trimmed().compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return 0;
    return byteInRange(item, 0, 1);
}

// A Boolean from either its marked word, in any letter case, or a number. Other text gives
// nothing, which ends the reading in readSpotSettings.
std::optional<bool> booleanValue(const SeqItem& item)
{
    const QString t = item.text.trimmed();
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    // No rounding here, unlike the check boxes: -1 and 0.4 both count as true, and only zero is
    // false.
    if (const auto v = spots::numericValue(t))
        return *v != 0;
    return std::nullopt;
}

// Ends a paragraph and leaves one blank line after it.
const QString Para = QStringLiteral("\r\n\r\n");

// The last paragraph gets the break too, so spotHelpText can join blocks with a plain + and still
// have a blank line between them.
QString paragraphs(const QStringList& list)
{
    QString out;
    for (const QString& p : list)
        out += p + Para;
    return out;
}

} // namespace

// Fields are filled in place as the reading goes. After a fault the earlier fields hold the file's
// values and the later ones keep what the caller passed in. A port of 11 on the fifth line, for
// example, returns 4 with the port unchanged. A full file returns SpotSettingsValues, and items
// after the last one are not looked at.
int readSpotSettings(const QByteArray& data, SpotSettings& s)
{
    SeqReader r(data);
    int n = 0;
    // The four readers share r and n: each call takes the next item, so the order of the calls is
    // the file's order. Text is stored as read, without trimming or checking.
    auto text = [&](QString& out) {
        const auto i = r.next();
        if (!i)
            return false;
        out = i->text;
        ++n;
        return true;
    };
    // A missing item and an unusable one end the same way: false, with out and the count
    // untouched.
    auto number = [&](int lo, int hi, int& out) {
        const auto i = r.next();
        const auto v = i ? byteInRange(*i, lo, hi) : std::nullopt;
        if (!v)
            return false;
        out = *v;
        ++n;
        return true;
    };
    // A value converted only where it is used: any item is read, and one
    // that gives no check box value leaves the default.
    auto untyped = [&](int& out) {
        // Only the end of the data stops the reading here. An odd value such as 7 is stored as 0
        // and still counted, so the lines after it stay in step.
        const auto i = r.next();
        if (!i)
            return false;
        out = checkValue(*i).value_or(0);
        ++n;
        return true;
    };
    auto boolean = [&](bool& out) {
        const auto i = r.next();
        const auto v = i ? booleanValue(*i) : std::nullopt;
        if (!v)
            return false;
        out = *v;
        ++n;
        return true;
    };
    // Each reader counts what it read; the first fault ends the reading.
    (void)(text(s.TncBaud) && text(s.TncParity) && text(s.TncDataBits) && text(s.TncStopBits)
           && number(0, 10, s.TncPort) && text(s.TncPower) && text(s.SpotSource)
           && untyped(s.convToHex) && number(0, 4, s.TncHandshake)
           && untyped(s.dxOnly) && boolean(s.listChosen) && text(s.hex)
           && text(s.telnetPort) && text(s.telnetHost));
    return n;
}

// Values are written without a range check, so the caller keeps them in range: a handshaking of 5
// would be written, and the next reading would stop at it with 8 values.
QByteArray writeSpotSettings(const SpotSettings& s)
{
    SeqWriter w;
    w.textLine(s.TncBaud).textLine(s.TncParity).textLine(s.TncDataBits).textLine(s.TncStopBits);
    // The number and Boolean calls leave the line open, hence the endLine after each; textLine
    // needs none.
    w.integer(s.TncPort).endLine();
    w.textLine(s.TncPower).textLine(s.SpotSource);
    w.integer(s.convToHex).endLine();
    w.integer(s.TncHandshake).endLine();
    w.integer(s.dxOnly).endLine();
    w.boolean(s.listChosen).endLine();
    w.textLine(s.hex).textLine(s.telnetPort).textLine(s.telnetHost);
    return w.bytes();
}

QString spotHelpText(const QString& type)
{
    // Inside the braces adjacent literals join into one paragraph and a comma starts the next, so
    // a lost comma would run two paragraphs together.
    const QString general = paragraphs({
        "Use this form to configure your DX spotting options.  After you make your selections, a "
        "list or band map will display on the main form (as selected here) to keep you updated on "
        "the latest packet spots.",
        "The list will show the last 2-3 posts on the main form depending on your screen size.  "
        "The band map will display the prefixes posted for your current band.  To see the whole "
        "call and frequency, move your mouse over the prefix and observe either the tool tip or "
        "the Possible Duplicates box.",
        "The program keeps the last 50 DX posts regardless of band in memory. Your band map will "
        "cycle through these posts as they are received.  Posts received within the last 10 "
        "minutes will be yellow; posts 10-30 minutes old will be white and posts 30-60 minutes old "
        "will be gray.",
        "If you are using the program's rig control features, you can right click any spot "
        "displayed on the main form's band map or HF spectrum map to tune your rig to the spot "
        "frequency. Right clicking will not change frequency when displaying the DX spots in list "
        "mode."});
    const QString telnet = paragraphs({
        "If you have an Internet connection (either telephone line or high speed), the Telnet "
        "option is very easy to implement.  Just connect to the Internet by your regular ISP and "
        "click Open on this form.  Type your call sign when prompted and press enter."});
    const QString tnc = paragraphs({
        "To use a Packet TNC, you will have to check your modem documentation for the proper "
        "serial port settings.  Use either Crtl C or the Esc key to send the Hex character to put "
        "your TNC in command mode (you do not have to press enter to send the Hex character).  "
        "Otherwise, just type and press enter to send text.",
        "One nice feature with the packet option is that you don't actually have to connect to "
        "another packet station.  Just click the DX Only check box so that only packets identified "
        "as DX will be displayed.  As long as DX posts are being transmitted the software will "
        "check recent posts to eliminate duplicate posts.  Even if you are connected, it is a good "
        "idea to check this box to eliminate miscellaneous comments, etc."});
    const QString engine = paragraphs({
        "This program will also interface with the AGW Packet Engine.  The AGW Packet engine will "
        "interface with your existing sound card (or TNC including Baypac) to send and receive "
        "Packet.  To use the AGW Packet Engine:",
        AgwDownloadLine,
        "The file to download is AGWPE.zip.  Instructions for use are on this website as well.",
        "- Run the Packet Engine software and configure it as described on the AGW Packet Engine "
        "website for your sound card or TNC.",
        "- Click Open from this program.",
        "To send a connect request using the AGW packet engine, type in the format of",
        ":C Corvane     or to disconnect :D",
        "and press enter (you can also use the Esc key to add a colon)."});
    const QString closing = paragraphs({
        "When you have configured your DX spotting options, click Open to initiate the "
        "communication.  Then click Done to return to the main form.",
        "If the list is being displayed on the main form, you can click on it to quickly return to "
        "this form.  To return the main form to the original display, select None from the "
        "spotting options."});
    const QString hardware = paragraphs({
        "This code was developed and tested with a Kantronics KPC3+ TNC.  I look forward to "
        "hearing about your experiences with different hardware."});

    // Compares the type as given. An empty type therefore matches no branch and gets empty help,
    // whereas isSpotType takes it as "None".
    auto is = [&type](const QString& name) {
        return type.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is(SpotNone))
        return general + telnet + tnc + engine + closing + hardware;
    if (is(SpotTnc))
        return tnc + closing + hardware;
    if (is(SpotTelnet))
        return telnet + closing;
    if (is(SpotAgw))
        return engine + closing + hardware;
    return QString();
}

// Looks the number up from the top and takes the first match, so the order of the rows is free as
// long as numbers stay unique. A number without a row is shown itself: 12 gives "Error number 12".
QString socketErrorText(int number)
{
    struct Row {
        int number;
        const char* text;
    };
    static constexpr Row Rows[] = {
        {7, "ERROR: Out of memory."},
        {380, "ERROR: The property value is invalid."},
        {383, "ERROR: The property is read-only."},
        {394, "ERROR: The property can't be read."},
        {1004, "ERROR: The operation was canceled."},
        {10014, "ERROR: The requested address is a broadcast address, but flag is not set."},
        {10035, "ERROR: Socket is non-blocking and the specified operation will block."},
        {10036, "ERROR: A blocking Winsock operation in progress."},
        {10037, "ERROR: The operation is completed. No blocking operation in progress"},
        {10038, "ERROR: The descriptor is not a socket."},
        {10040, "ERROR: The datagram is too large to fit into the buffer and is truncated."},
        {10043, "ERROR: The specified port is not supported."},
        {10048, "ERROR: Address in use."},
        {10049, "ERROR: Address not available from the local machine."},
        {10050, "ERROR: Network subsystem failed."},
        {10051, "ERROR: The network cannot be reached from this host at this time."},
        {10052, "ERROR: Connection has timed out when SO_KEEPALIVE is set."},
        {10053, "ERROR: Connection is aborted due to timeout or other failure."},
        {10054, "ERROR: The connection is reset by remote side.!"},
        {10055, "ERROR: No buffer space is available."},
        {10056, "ERROR: Socket is already connected."},
        {10057, "ERROR: Socket is not connected."},
        {10058, "ERROR: Socket has been shut down."},
        {10060, "ERROR: Socket has been shut down."},
        {10061, "ERROR: Connection is forcefully rejected."},
        {10093, "ERROR: WinsockInit should be called first."},
        {11001, "ERROR: Authoritative answer: Host not found."},
        {11002, "ERROR: Non-Authoritative answer: Host not found."},
        {11003, "ERROR: Non-recoverable errors."},
        {11004, "ERROR: Valid name, no data record of requested type."},
    };
    for (const Row& r : Rows)
        if (r.number == number)
            return QString::fromLatin1(r.text);
    return QStringLiteral("Error number %1").arg(number);
}

std::optional<quint16> telnetPortNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Five characters hold the largest port, and the limit keeps the conversion below from
    // overflowing an int. Leading zeros count towards it: "00023" gives 23, "000023" is refused.
    if (t.isEmpty() || t.size() > 5)
        return std::nullopt;
    // Checked by hand because toInt would also accept a sign, as in "+23".
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int v = t.toInt();
    // Five digits can still reach 99999, so the upper bound is needed before narrowing to 16 bits.
    if (v < 1 || v > 65535)
        return std::nullopt;
    return quint16(v);
}

// Code 0 is a valid result, so callers test the optional and not the character.
std::optional<char> commandModeChar(const QString& hexText)
{
    const QString t = hexText.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // A failed conversion also returns 0, and only ok tells it from a typed "0". "1B" gives 27;
    // "100" is 256 and too large for one byte.
    const uint v = t.toUInt(&ok, 16);
    if (!ok || v > 255)
        return std::nullopt;
    // Where char is signed, codes above 127 turn negative but keep their bit pattern, so "FF"
    // still stands for the byte 255.
    return char(v);
}

bool isSpotType(const QString& type, const QString& name)
{
    // Only a truly empty type is replaced; blanks are not trimmed, so " " matches none of the type
    // names. An empty name never matches, because t is not empty here.
    const QString t = type.isEmpty() ? SpotNone : type;
    return t.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace zr
