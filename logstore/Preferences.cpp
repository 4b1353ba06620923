/*
 * Turns the station's preferences into the bytes of their file and back, and decides when they are
 * written. The file carries no field names, so preferencesFileBytes and readPreferences must go
 * through the fields in the same order. SavePreferences writes at once, after settling the
 * background writer; SavePreferencesSoon hands finished bytes to that writer, and
 * FinishPreferencesWrites waits for it. CheckUtcOffset compares the stored offset with the clocks
 * and saves an accepted answer.
 */
#include "logstore/Preferences.h"

#include "logstore/Station.h"
#include "logstore/LogStore.h"
#include "logstore/PreferencesWriter.h"
#include "logstore/SafeFile.h"
#include "logstore/SeqFile.h"

#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <limits>

namespace zr {

// A value is known by its place alone: one added or moved in the middle shifts those after it, so
// readPreferences must change with it, and files already on the disk no longer fit.
QByteArray preferencesFileBytes(const Preferences& p)
{
    SeqWriter w;
    w.textLine(p.OwnCall).textLine(p.OwnSpc).textLine(p.OwnCountry).textLine(p.OwnArrlSection);
    w.textLine(p.OwnName).textLine(p.OwnCategory).textLine(p.OwnCounty).textLine(p.OwnCity);
    w.textLine(p.CurrentMode).textLine(p.CurrentBand);
    w.single(p.UtcOffsetHours).endLine();
    w.single(p.OwnLongitude).endLine();
    w.single(p.OwnLatitude).endLine();
    w.textLine(p.OwnContinent);
    w.integer(p.FormSizePercent).endLine();
    w.integer(p.WorkedColor).endLine();
    w.integer(p.RemainingColor).endLine();
    w.single(p.OperatingSeconds).endLine();
    w.textLine(p.PartyState);
    w.integer(p.IsOutOfState).endLine();
    w.integer(p.IsRover).endLine();
    w.integer(p.VoiceNavigationLevel).endLine();
    w.textLine(p.RigType);
    w.integer(p.UseWorkArea).endLine();
    w.integer(p.ListPreviousContacts).endLine();
    return w.bytes();
}

namespace {

// Takes the values one by one; after the first that is missing or does not
// fit, every later read does nothing.
class ValueReader {
public:
    explicit ValueReader(const QByteArray& data) : in_(data) {}
    bool ok() const { return ok_; }

    void text(QString& v)
    {
        if (!ok_)
            return;
        auto i = in_.next();
        if (!i) {
            ok_ = false;
            return;
        }
        v = i->text;
    }
    void single(float& v, double limit = double(std::numeric_limits<float>::max()))
    {
        double d;
        if (number(d, -limit, limit))
            v = float(d);
    }
    void int32(std::int32_t& v) { whole(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()); }
    void byte(int& v) { whole(v, 0, 255); }

private:
    bool number(double& out, double lo, double hi)
    {
        if (!ok_)
            return false;
        auto i = in_.next();
        const QString t = i ? i->text.trimmed() : QString();
        bool good = bool(i);
        double d = 0;
        // An empty item skips the conversion and counts as 0, which must still lie between lo and
        // hi.
        if (good && !t.isEmpty())
            d = QLocale::c().toDouble(t, &good);
        // NaN needs the isfinite test: it compares false with both lo and hi and would pass the
        // range check.
        if (!good || !std::isfinite(d) || d < lo || d > hi) {
            ok_ = false;
            return false;
        }
        out = d;
        return true;
    }
    template <class T>
    void whole(T& v, double lo, double hi)
    {
        double d;
        if (!number(d, lo, hi))
            return;
        // The range was tested first, so the cast below cannot overflow. For a byte, 12.0 passes,
        // 12.5 fails here, and 256 has already failed in number().
        if (d != std::floor(d)) {
            ok_ = false;
            return;
        }
        v = T(d);
    }

    SeqReader in_;
    bool ok_ = true;
};

} // namespace

// Fields are overwritten as they are read, with no way back. If the UTC offset reads 30, beyond
// the limit of 24, the ten texts before it are already new, while the offset and everything after
// it stay as they were.
bool readPreferences(const QByteArray& data, Preferences& p)
{
    ValueReader r(data);
    r.text(p.OwnCall);
    r.text(p.OwnSpc);
    r.text(p.OwnCountry);
    r.text(p.OwnArrlSection);
    r.text(p.OwnName);
    r.text(p.OwnCategory);
    r.text(p.OwnCounty);
    r.text(p.OwnCity);
    r.text(p.CurrentMode);
    r.text(p.CurrentBand);
    r.single(p.UtcOffsetHours, UtcOffsetLimitHours);
    r.single(p.OwnLongitude);
    r.single(p.OwnLatitude);
    r.text(p.OwnContinent);
    r.byte(p.FormSizePercent);
    r.int32(p.WorkedColor);
    r.int32(p.RemainingColor);
    r.single(p.OperatingSeconds);
    r.text(p.PartyState);
    r.byte(p.IsOutOfState);
    r.byte(p.IsRover);
    r.byte(p.VoiceNavigationLevel);
    r.text(p.RigType);
    r.byte(p.UseWorkArea);
    r.byte(p.ListPreviousContacts);
    return r.ok();
}

bool LoadPreferences(Station& station)
{
    station.makeWorkDirCurrent();
    QByteArray data;
    if (!readWholeFile(station.workFile(PreferencesFileName), data))
        return false;
    return readPreferences(data, station.prefs);
}

bool SavePreferences(Station& station)
{
    // Must come before the rewrite: a background write still under way holds older values and
    // could otherwise replace the file after this one.
    if (station.preferencesWriter)
        station.preferencesWriter->finish(true);
    station.makeWorkDirCurrent();
    const QString path = station.workFile(PreferencesFileName);
    const FileResult r = rewriteFile(path, preferencesFileBytes(station.prefs));
    if (!r)
        station.tell->writeFailed(path, WriteFault::of(r), false);
    return bool(r);
}

PreferencesWriter& preferencesWriter(Station& station)
{
    // The writer reports on the thread that made it, so the first call fixes where failures are
    // shown. The callback refers to station, which must outlive its use.
    if (!station.preferencesWriter)
        station.preferencesWriter = std::make_unique<PreferencesWriter>(
            [&station](const QString& path, const QString& error) {
                station.tell->writeFailed(path, {WriteFault::System, error, 0}, false);
            });
    return *station.preferencesWriter;
}

void SavePreferencesSoon(Station& station)
{
    station.makeWorkDirCurrent();
    // Named in full: the working folder may change before the write.
    const QString path = QFileInfo(station.workFile(PreferencesFileName)).absoluteFilePath();
    // The bytes are built on the calling thread, so the writer's thread never reads station.prefs
    // and later changes cannot mix into this write.
    preferencesWriter(station).writeSoon(path, preferencesFileBytes(station.prefs));
}

void FinishPreferencesWrites(Station& station)
{
    if (station.preferencesWriter)
        station.preferencesWriter->finish();
}

// The date and time shown by a clock, to the whole minute, as plain numbers
// (no time zone is applied).
static QDateTime toMinute(const QDateTime& t)
{
    // Both readings are relabelled as UTC, since secsTo on the originals would compare instants
    // and give about 0 instead of the difference between the clock faces.
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute()), Qt::UTC);
}

// Positive when local time is behind UTC: 18:00 UTC against 12:30 local is 330 minutes, so 5.5.
// The dates take part, so 02:00 UTC against 21:00 the evening before gives 5, not -19.
std::optional<float> recommendedUtcOffset(const QDateTime& utcNow, const QDateTime& localNow)
{
    if (!utcNow.isValid() || !localNow.isValid())
        return std::nullopt;
    const qint64 minutes = toMinute(localNow).secsTo(toMinute(utcNow)) / 60;
    return float(std::round(double(minutes) / 60.0 * 100.0) / 100.0);
}

bool isUtcOffset(double hours)
{
    return std::isfinite(hours) && std::fabs(hours) <= UtcOffsetLimitHours;
}

void CheckUtcOffset(Station& station)
{
    const float remembered = station.prefs.UtcOffsetHours;
    const QDateTime utc = station.platform.clock->utcNow();
    const QDateTime local = station.platform.clock->localNow();
    const std::optional<float> recommended = recommendedUtcOffset(utc, local);
    if (!recommended) {
        station.prefs.UtcOffsetHours = remembered;
        return;
    }
    if (remembered == *recommended)
        return;

    const QString hhnn = QStringLiteral("hh:mm");
    const QString recommendedText = QString::fromLatin1(SeqWriter::formatSingle(*recommended));
    const QString prompt =
        QStringLiteral("Would you like to adjust the UTC offset in this program for your local "
                       "time setting?")
        + QStringLiteral("\n\nCurrent System Time: ") + utc.toString(hhnn)
        + QStringLiteral("\n\nCurrent Local Time: ") + local.toString(hhnn)
        + QStringLiteral("\n\nRecommended Offset Setting: ") + recommendedText
        + QStringLiteral("\n\nCurrent Offset Setting: ")
        + QString::fromLatin1(SeqWriter::formatSingle(remembered))
        + QStringLiteral("\n\nPlease click OK to accept the recommended change or Cancel to keep "
                         "the current setting.");
    const QString answer = station.platform.dialogs->input(
        nullptr, prompt, QStringLiteral("Update the Local Time / UTC Offset?"), recommendedText);

    bool numeric = false;
    // The operator may type a value other than the one offered. Empty text does not convert, so it
    // leaves the offset alone, as does a number beyond the limit.
    const double value = QLocale::c().toDouble(answer.trimmed(), &numeric);
    if (!numeric || !isUtcOffset(value))
        return;
    station.prefs.UtcOffsetHours = float(value);
    SavePreferences(station);
}

} // namespace zr
