/*
 * Turns the in-memory log into two text files for other logbook programs: tagged ADIF records, and
 * one comma-separated line per contact. Both exports walk the log from 1 to LogCount, append what
 * a record builder returns to one buffer and hand that buffer to rewriteFile once. The ADIF export
 * needs more before that: the operator's answers, then the country table, then a target that is
 * not the working log. The builders depend only on their arguments, so the same record and
 * settings give the same bytes.
 */
#include "reports/LogExports.h"

#include "logging/LogWords.h"
#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"
#include "logstore/Station.h"
#include "reports/PrintedText.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace zr {

namespace {

// A typed value for the power field: a plain non-negative number, else nothing.
QString plainNumber(const QString& text)
{
    // readsAsNumber accepts a leading sign, so both signs are turned away first. "100" and " 12.5
    // " pass, while "+5", "-5" and "100 W" give an empty string, and adifRecord then leaves the
    // field out.
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) || !readsAsNumber(t))
        return QString();
    return t;
}

// The length is counted on the text but has to match the bytes in the file. It does because
// latin1Bytes writes one byte per character; a call of W1AW is announced with length 4. Values
// must go through oneLine before they come here, not after.
QString tag(const QString& name, const QString& value)
{
    return QLatin1Char('<') + name + QLatin1Char(':') + QString::number(value.size())
           + QLatin1Char('>') + value;
}

// Decides from the first character alone, upper case only. The empty test comes first because
// at(0) needs a character to read.
bool isUsCall(const QString& call)
{
    return !call.isEmpty() && QStringLiteral("AKNW").contains(call.at(0));
}

// The text is cleaned before the outer quotes are added, so the cleaning never touches those two.
// An empty text still yields a pair of quotes, which keeps its column in place.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + oneLine(SeqWriter::cleanField(text)) + QLatin1Char('"');
}

// The table file: the shared folder's, else the data folder's, else the
// working folder's.
QString dxccTablePath(const Station& station)
{
    // A folder counts only when its setting is not empty and the file is really there. Without the
    // empty test, QDir would take an unset folder as the current directory and could pick up a
    // file from it.
    for (const QString& dir : {station.SharedDir, station.DataDir}) {
        const QString p = QDir(dir).filePath(DxccFileName);
        if (!dir.isEmpty() && QFileInfo(p).isFile())
            return p;
    }
    // This last choice is returned unchecked; if the file is missing there too, the read in
    // ExportAdif fails and reports this path.
    return station.workFile(DxccFileName);
}

void reportFailure(Station& station, const QString& path, const QString& error)
{
    station.makeWorkDirCurrent();
    reportWriteFailure(station, path, error);
}

} // namespace

// Rows read before a bad line stay in the table when this returns false, so a caller may use the
// table only after true. Empty data gives an empty table and true.
bool readDxccTable(const QByteArray& data, DxccTable& table, QString& error)
{
    table.clear();
    int lineNo = 0;
    for (const QByteArray& raw : data.split('\n')) {
        ++lineNo;
        // Trimming also removes the CR of a CR LF line end. Blank lines and a lone DOS end-of-file
        // character are skipped but still counted, so the line number in an error matches the one
        // an editor shows.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line == "\x1a")
            continue;
        // The comma is searched for only after the closing quote, so a comma inside the name
        // belongs to the name. In "A, B",12 the closing quote is at 5 and the separating comma at
        // 6. Only blanks may stand between the two.
        const qsizetype close = line.indexOf('"', 1);
        const qsizetype comma = close > 0 ? line.indexOf(',', close) : -1;
        bool ok = line.startsWith('"') && close > 0 && comma > 0
                  && line.mid(close + 1, comma - close - 1).trimmed().isEmpty();
        int code = 0;
        if (ok) {
            const QByteArray number = line.mid(comma + 1).trimmed();
            code = number.toInt(&ok);
            // The code is stored in 16 bits. A number such as 40000 parses as an int but is
            // refused here instead of wrapping to a negative code.
            ok = ok && code >= -32768 && code <= 32767;
        }
        if (!ok) {
            error = QStringLiteral("%1: line %2 does not hold a quoted country name and a number.")
                        .arg(DxccFileName).arg(lineNo);
            return false;
        }
        // Tested before the row is added, so exactly DxccCapacity rows are accepted and the next
        // one fails the whole read.
        if (int(table.size()) == DxccCapacity) {
            error = QStringLiteral("%1 holds more than %2 rows.").arg(DxccFileName).arg(DxccCapacity);
            return false;
        }
        table.push_back({QString::fromLatin1(line.mid(1, close - 1)), qint16(code)});
    }
    return true;
}

// The comparison is case-sensitive and takes the whole name. A result of 0 doubles as "no code",
// which is why adifRecord writes the DXCC field only for codes above 0.
int dxccCode(const DxccTable& table, const QString& country)
{
    for (const DxccRow& r : table)
        if (r.name == country)
            return r.code;
    return 0;
}

// Bands logged by frequency are looked up and renamed by wavelength; whatever is not in the list
// is taken as a wavelength already and just gets its "M". So "432" gives "70CM", "222" gives
// "1.25M" and "40" gives "40M". The match is exact, the blank in "1.3 G" included.
QString adifBand(const QString& logBand)
{
    struct Row { const char* band; const char* name; };
    static constexpr Row rows[] = {
        {"222", "1.25"}, {"432", "70C"}, {"902", "33C"}, {"1.3 G", "23C"},
        {"2.3 G", "13C"}, {"3.5 G", "9C"}, {"5.8 G", "6C"}, {"10 G", "3C"},
    };
    for (const Row& r : rows)
        if (logBand == QLatin1String(r.band))
            return QLatin1String(r.name) + QLatin1Char('M');
    return logBand + QLatin1Char('M');
}

QString adifTime(const QString& logTime)
{
    QString t = logTime.trimmed();
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    // Two characters are kept after the first colon, which drops the seconds: "17:05:33" becomes
    // "17" + "05". "9:05" becomes "905" here and gains its leading zero in the next step.
    if (colon >= 0)
        t = t.left(colon) + t.mid(colon + 1, 2);
    t = t.left(4).rightJustified(4, QLatin1Char('0'));
    // The digits are checked before toInt is used, because toInt returns 0 for text it cannot read
    // and such text would then pass as hour or minute zero.
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    if (t.left(2).toInt() > 23 || t.mid(2).toInt() > 59)
        return QString();
    return t;
}

QByteArray adifHeader(const QString& partyState, const QString& appVersion,
                      const QString& exportedOn)
{
    // Each varying part goes through oneLine before the line ends are joined on; applied to the
    // whole text, oneLine would turn the CR LF pairs into blanks as well.
    const QString text = oneLine(QStringLiteral("Exported from Corvane's ") + partyState
                                 + QStringLiteral(" State QSO Party Logging Program ") + appVersion)
                         + CrLf + oneLine(QStringLiteral("Log exported on: ") + exportedOn) + CrLf
                         + CrLf + QStringLiteral("<EOH>") + CrLf + CrLf;
    return latin1Bytes(text);
}

// Builds one record in two stages: first the place, mode and other values are worked out, then
// each one that is not empty is written as a tag. The order of the first stage matters, since the
// DXCC lookup uses the final country.
QByteArray adifRecord(const LogRecord& r, const AdifRun& run)
{
    const QString call = oneLine(r.LogCall);
    const QDate date = QDate::fromString(r.LogDate.trimmed(), QStringLiteral("yyyy/M/d"));
    const QString time = adifTime(r.LogTime);

    QString country, continent, state;
    // The length of LogSpc tells what it holds. Two characters are a state or province code, and
    // the call decides which; more are a country name; fewer mean a contact inside the party's own
    // state.
    if (r.LogSpc.size() == 2) {
        if (isUsCall(r.LogCall)) {
            country = QStringLiteral("USA");
            continent = QStringLiteral("NA");
            state = r.LogSpc;
            // Hawaii and Alaska are separate DXCC entities, so they are looked up under their own
            // names while the state code is kept.
            if (state == QLatin1String("HI"))
                country = QStringLiteral("Hawaii");
            else if (state == QLatin1String("AK"))
                country = QStringLiteral("Alaska");
        } else {
            country = QStringLiteral("Canada");
        }
    } else if (r.LogSpc.size() > 2) {
        country = r.LogSpc;
    } else {
        state = run.partyState;
    }
    state = oneLine(state.left(2));
    // A logged county outranks the country and continent derived above. This has to stand before
    // the lookup, so that the code agrees with the country.
    if (!r.LogCounty.isEmpty()) {
        country = QStringLiteral("USA");
        continent = QStringLiteral("NA");
    }
    // Without a table the code stays 0 and the DXCC field is left out.
    const int code = run.dxcc ? dxccCode(*run.dxcc, country.trimmed()) : 0;
    // "PH" becomes "SSB" and other modes are only put in upper case. The mode is copied first
    // because replace changes the string it is called on.
    const QString mode = oneLine(QString(r.LogMode).replace(QLatin1String("PH"), QLatin1String("SSB")).toUpper());
    const QString power = plainNumber(oneLine(run.power));
    const QString freq = plainNumber(oneLine(r.LogFreq));
    const QString comment = oneLine(run.comment);
    // Cuts blanks at the end only, so that the announced length does not include them: "599 " is
    // written as "599" with length 3.
    auto trimEnd = [](const QString& s) {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1).isSpace())
            --n;
        return oneLine(s.left(n));
    };

    QString out;
    if (!call.isEmpty())
        out += tag(QStringLiteral("Call"), call) + QLatin1Char(' ');
    // The length can be a fixed 8 because a yyyyMMdd date has eight digits. A logged date that
    // does not parse leaves the field out.
    if (date.isValid())
        out += QStringLiteral("<Qso_Date:8:d>") + date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(' ');
    if (!r.LogBand.isEmpty())
        out += tag(QStringLiteral("Band"), oneLine(adifBand(r.LogBand))) + QLatin1Char(' ');
    if (!mode.isEmpty())
        out += tag(QStringLiteral("Mode"), mode) + CrLf;
    if (!power.isEmpty())
        out += tag(QStringLiteral("Tx_Pwr"), power) + QLatin1Char(' ');
    if (!freq.isEmpty())
        out += tag(QStringLiteral("Freq"), freq) + QLatin1Char(' ');
    if (!time.isEmpty())
        out += tag(QStringLiteral("Time_On"), time) + QLatin1Char(' ');
    if (code > 0)
        out += tag(QStringLiteral("DXCC"), QString::number(code)) + QLatin1Char(' ');
    if (!state.isEmpty())
        out += tag(QStringLiteral("State"), state) + QLatin1Char(' ');
    // The county carries the state in front of it: state "ZR" and county "Adams" give "ZR,Adams"
    // with length 9 - 1 = 8, the comma counted.
    if (!r.LogCounty.isEmpty())
        out += tag(QStringLiteral("Cnty"), state + QLatin1Char(',') + oneLine(r.LogCounty)) + QLatin1Char(' ');
    if (!continent.isEmpty())
        out += tag(QStringLiteral("Cont"), continent) + QLatin1Char(' ');
    if (!trimEnd(r.LogRstRcvd).isEmpty())
        out += tag(QStringLiteral("RST_Rcvd"), trimEnd(r.LogRstRcvd)) + QLatin1Char(' ');
    if (!trimEnd(r.LogRstSent).isEmpty())
        out += tag(QStringLiteral("RST_Sent"), trimEnd(r.LogRstSent)) + QLatin1Char(' ');
    if (!comment.isEmpty())
        out += tag(QStringLiteral("Comment"), comment) + CrLf;
    out += QStringLiteral("<eor>") + CrLf + CrLf;
    return latin1Bytes(out);
}

// Places are worked out much as in adifRecord, but only an empty LogSpc means the party's own
// state; a single character leaves country and state empty.
QByteArray brindleRecord(const LogRecord& r, const QString& power, const QString& partyState)
{
    QString country, state;
    if (r.LogSpc.size() == 2) {
        if (isUsCall(r.LogCall)) {
            state = r.LogSpc;
            country = QStringLiteral("USA");
        } else {
            country = QStringLiteral("Canada");
        }
    } else if (r.LogSpc.size() > 2) {
        country = r.LogSpc;
    } else if (r.LogSpc.isEmpty()) {
        state = partyState;
    }
    // The override replaces the state before the test for Alaska and Hawaii, so the country
    // follows it: an override of "HI" turns "USA" into "Hawaii".
    if (!r.LogStateOverride.isEmpty())
        state = r.LogStateOverride;
    if (state == QLatin1String("AK"))
        country = QStringLiteral("Alaska");
    else if (state == QLatin1String("HI"))
        country = QStringLiteral("Hawaii");

    // Only an exact "CW" or "DG" is passed on; other modes are exported as "SSB".
    QString mode = QStringLiteral("SSB");
    if (r.LogMode == QLatin1String("CW") || r.LogMode == QLatin1String("DG"))
        mode = r.LogMode;

    // Fields are told apart by position alone, so the unused ones keep their commas: one empty
    // column before the country and three before the contest name, 16 columns in all. The power
    // goes in as typed, without the number check of the ADIF export.
    const QString line = quoted(r.LogCall) + QLatin1Char(',') + quoted(r.LogDate) + QLatin1Char(',')
                         + quoted(r.LogBand) + QLatin1Char(',') + quoted(mode) + QLatin1Char(',')
                         + quoted(power) + QLatin1Char(',') + quoted(r.LogTime) + QLatin1Char(',')
                         + quoted(r.LogRstSent) + QLatin1Char(',') + quoted(r.LogRstRcvd)
                         + QStringLiteral(",,") + quoted(country) + QLatin1Char(',') + quoted(state)
                         + QLatin1Char(',') + quoted(r.LogCounty) + QStringLiteral(",,,,")
                         + quoted(QStringLiteral("QSO Party Contest")) + CrLf;
    return latin1Bytes(line);
}

bool isWorkingLog(const Station& station, const QString& path)
{
    // Comparing absolute paths works even when neither file exists. The canonical paths below also
    // see through symbolic links, but they are empty for a missing file, so both files must exist
    // or two missing ones would look the same.
    const QFileInfo target(path), log(station.workFile(LogFileName));
    if (target.absoluteFilePath() == log.absoluteFilePath())
        return true;
    return target.exists() && log.exists() && target.canonicalFilePath() == log.canonicalFilePath();
}

void ExportAdif(Station& station, QWidget* parent)
{
    Dialogs& dialogs = *station.platform.dialogs;
    const QString partyState = station.prefs.PartyState;
    // An empty answer to this or the next question does not stop the export; the field is simply
    // missing from the records.
    const QString power = dialogs.input(
        parent,
        QStringLiteral("Please enter the power value that you would like to record.  This is an "
                       "optional value that will be included in each QSO record and displayed in "
                       "Brindle's power output column."),
        QStringLiteral("Please enter your transmitter output power."), QStringLiteral("100"));
    const QString comment = dialogs.input(
        parent,
        QStringLiteral("Please enter a comment that you would like to appear on each QSO record.  "
                       "This is an optional description that will be displayed in Brindle's "
                       "Comments column."),
        QStringLiteral("Please enter a comment."),
        partyState + QStringLiteral(" State QSO Party Contest"));

    // The country table, before any target is chosen.
    station.makeWorkDirCurrent();
    const QString tablePath = dxccTablePath(station);
    QByteArray tableBytes;
    DxccTable table;
    QString error;
    if (const FileResult r = readWholeFile(tablePath, tableBytes); !r) {
        reportFailure(station, tablePath, r.error);
        return;
    }
    if (!readDxccTable(tableBytes, table, error)) {
        reportFailure(station, tablePath, error);
        return;
    }
    station.makeWorkDirCurrent();

    const QString target = dialogs.saveFile(
        parent, QString(), QDir(station.DataDir).filePath(partyState + QStringLiteral(".adi")),
        QStringLiteral("ADIF Files (*.adi)"));
    station.makeWorkDirCurrent();
    // An empty name means that no file was chosen, and the export ends without a message.
    if (target.isEmpty())
        return;
    // Has to come before rewriteFile, which would otherwise replace the very log being exported.
    if (isWorkingLog(station, target)) {
        reportFailure(station, target, WorkingLogRefused);
        return;
    }

    const QString exportedOn = QLocale::system().toString(station.platform.clock->localNow(),
                                                          QLocale::ShortFormat);
    // The run points to the local table rather than holding a copy, so it must not outlive this
    // function.
    const AdifRun run{power, comment, partyState, &table};
    QByteArray data = adifHeader(partyState, station.AppVersion, exportedOn);
    // 200 bytes a record is only an estimate that saves repeated growth; longer records still fit.
    data.reserve(data.size() + qsizetype(station.log.LogCount) * 200);
    for (int i = 1; i <= station.log.LogCount; ++i)
        data += adifRecord(station.log.rec[size_t(i)], run);
    const FileResult w = rewriteFile(target, data);
    station.makeWorkDirCurrent();
    if (!w) {
        reportFailure(station, target, w.error);
        return;
    }
    dialogs.message(parent,
                    QStringLiteral("The file was successfully written to the directory:\r\n\r\n")
                        + QDir::toNativeSeparators(target) + QLatin1Char('.'),
                    QStringLiteral("File Written Successfully."));
}

void ExportForBrindle(Station& station, QWidget* parent)
{
    station.makeWorkDirCurrent();
    const QString power = station.platform.dialogs->input(
        parent, QStringLiteral("Please enter the power value you would like to record."),
        QStringLiteral("Please enter the power value"));
    QByteArray data;
    data.reserve(qsizetype(station.log.LogCount) * 120);
    for (int i = 1; i <= station.log.LogCount; ++i)
        data += brindleRecord(station.log.rec[size_t(i)], power, station.prefs.PartyState);
    // The name and folder are fixed, so there is no save dialog and no check against the working
    // log; an earlier export is replaced.
    const QString path = station.workFile(BrindleFileName);
    const FileResult w = rewriteFile(path, data);
    station.makeWorkDirCurrent();
    if (!w) {
        reportFailure(station, path, w.error);
        return;
    }
    if (station.platform.beeper)
        station.platform.beeper->beep();
    station.platform.dialogs->message(
        parent,
        QStringLiteral("LogExp.txt has been written to this program's working directory ")
            + QDir::toNativeSeparators(station.WorkDir)
            + QStringLiteral(".  Import these contacts into the Brindle program by clicking File, "
                             "Import, and navigating to this directory from the Brindle program."),
        QStringLiteral("Export Successful!"));
}

} // namespace zr
