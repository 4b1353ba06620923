#pragma once
// A PulseAudio server of the test's own with one null sink, and a recorder of
// what the sink plays (its monitor), for tests that check what is heard.
//   SoundServer server;
//   if (QString why = server.start(); !why.isEmpty()) QSKIP(qPrintable(why));
//   SinkRecording rec(server);   // returns once the recorder receives
//   ... play ...
//   QVector<ToneRun> heard = toneRuns(rec.samples(), pitches);
// Starting the server points PULSE_SERVER at it, so it must start before the
// process first uses its sound devices.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

namespace zr {

class SoundServer {
public:
    ~SoundServer();
    // Empty when the server runs; else why the test cannot run here.
    QString start();
    QString path() const { return dir_.path(); }
    // Stops the server's process without ending it (it answers nothing)
    // and lets it go on.
    void freeze(bool frozen);

private:
    QTemporaryDir dir_;
    QProcess server_;
};

// What the sink plays, recorded from its monitor as mono 16-bit samples at
// RecordRate from the moment the recorder's stream is connected.
class SinkRecording {
public:
    static constexpr int RecordRate = 22050;
    explicit SinkRecording(const SoundServer& server);
    ~SinkRecording();
    bool receiving() const;          // the monitor sends (silence at first)
    QVector<qint16> samples() const; // all recorded so far
    void stop();                     // ends the recorder, keeps the file

private:
    QString file_;
    QProcess recorder_;
};

// Writes a wave file of a sine of pitch Hz through sox in the given format
// (bits 8 or 16, channels 1 or 2); the amplitude is half of full scale.
bool writeTone(const QString& path, int hz, double seconds, int rate = 22050, int bits = 16,
               int channels = 1);

// The recording cut into windows of ToneWindowMs, each given to the pitch of
// `pitches` that holds most of its energy, or to none (silence, a mix).
// Windows of one pitch with no other pitch between them make one run; its
// count is of that pitch's windows only, so a gap in a sound does not split
// it.
constexpr int ToneWindowMs = 20;
struct ToneRun {
    int pitch = -1;     // index into pitches
    int windows = 0;    // heard windows of that pitch
    int firstWindow = 0;
};
QVector<ToneRun> toneRuns(const QVector<qint16>& samples, const QVector<int>& pitches,
                          int rate = SinkRecording::RecordRate);
// Whole windows of a sound of that many seconds.
int toneWindows(double seconds);
// How often pitch was heard.
int countRuns(const QVector<ToneRun>& runs, int pitch);
// True when pitch was heard `times` times, each time whole (a sound of
// `seconds`, short of it by no more than its two edge windows) and followed
// at once by next: a sound cut off fails.
bool heardWholeThen(const QVector<ToneRun>& runs, int pitch, double seconds, int next, int times);
// "Dupe@12x40 Call@53x3": pitch name, first window, windows heard.
QString describeRuns(const QVector<ToneRun>& runs, const QStringList& names);

} // namespace zr
