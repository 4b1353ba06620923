/*
 * Runs a private pulseaudio, records what its null sink plays into a raw file through parecord,
 * and measures which tones the samples hold. SoundServer::start must succeed before a
 * SinkRecording is made, since the recorder finds the server through the PULSE_SERVER that start
 * sets. toneRuns reduces the samples to runs, and the counting, checking and describing functions
 * work on those runs alone.
 */
#include "tests/support/SoundServer.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <csignal>

namespace zr {

SoundServer::~SoundServer()
{
    if (server_.state() != QProcess::NotRunning) {
        // A server still frozen does not act on SIGTERM, so after ten seconds SIGKILL ends it.
        server_.terminate();
        if (!server_.waitForFinished(10000))
            server_.kill();
        server_.waitForFinished(10000);
    }
}

QString SoundServer::start()
{
    for (const char* tool : {"pulseaudio", "parecord", "sox"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("%1 is not installed").arg(tool);
    const QString T = dir_.path();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", T);
    env.insert("XDG_RUNTIME_DIR", T);
    server_.setProcessEnvironment(env);
    server_.setStandardErrorFile(T + "/pulseaudio.log");
    // "-n" skips the default script, so the sink and the socket are what the two "-L" options
    // load. The idle time of -1 keeps the server up while no client is connected.
    server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "-n", "-L",
                                 "module-null-sink sink_name=nullsink", "-L",
                                 "module-native-protocol-unix auth-anonymous=1 socket=" + T + "/native"});
    if (!server_.waitForStarted())
        return QStringLiteral("pulseaudio did not start");
    const QString socket = T + "/native";
    QDeadlineTimer deadline(30000);
    // Ends early if the server dies; qWait runs the event loop meanwhile.
    while (!QFile::exists(socket) && server_.state() == QProcess::Running && !deadline.hasExpired())
        QTest::qWait(20);
    if (!QFile::exists(socket))
        return QStringLiteral("pulseaudio did not listen");
    // Set in this process's own environment, so its later children, parecord among them, inherit
    // it.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return QString();
}

void SoundServer::freeze(bool frozen)
{
    ::kill(pid_t(server_.processId()), frozen ? SIGSTOP : SIGCONT);
}

SinkRecording::SinkRecording(const SoundServer& server)
{
    // Counts across all recordings of the process, so two on one server do not share a file.
    static int made = 0;
    file_ = server.path() + QStringLiteral("/capture%1.raw").arg(++made);
    recorder_.start("parecord", {"--raw", "--device=nullsink.monitor", "--format=s16le",
                                 "--rate=" + QString::number(RecordRate), "--channels=1",
                                 "--latency-msec=20", file_});
    recorder_.waitForStarted();
    // What plays from now on is recorded once the monitor sends: it sends
    // silence from the moment its stream is connected.
    QDeadlineTimer deadline(30000);
    while (!receiving() && recorder_.state() == QProcess::Running && !deadline.hasExpired())
        QTest::qWait(20);
}

SinkRecording::~SinkRecording() { stop(); }

bool SinkRecording::receiving() const { return QFileInfo(file_).size() > 0; }

QVector<qint16> SinkRecording::samples() const
{
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = f.readAll();
    // The file may be read while the recorder is still writing; half a sample at its end is
    // dropped by the division.
    QVector<qint16> s(raw.size() / 2);
    qFromLittleEndian<qint16>(raw.constData(), s.size(), s.data());
    return s;
}

void SinkRecording::stop()
{
    if (recorder_.state() == QProcess::NotRunning)
        return;
    // parecord writes what it holds on SIGINT.
    ::kill(pid_t(recorder_.processId()), SIGINT);
    if (!recorder_.waitForFinished(10000))
        recorder_.kill();
    recorder_.waitForFinished(10000);
}

bool writeTone(const QString& path, int hz, double seconds, int rate, int bits, int channels)
{
    // A sox that cannot be started gives a negative result, which also reads as false.
    return QProcess::execute("sox", {"-n", "-r", QString::number(rate), "-c", QString::number(channels),
                                     "-b", QString::number(bits), path, "synth",
                                     QString::number(seconds), "sine", QString::number(hz), "vol",
                                     "0.5"})
           == 0;
}

int toneWindows(double seconds) { return int(seconds * 1000 / ToneWindowMs); }

int countRuns(const QVector<ToneRun>& runs, int pitch)
{
    return int(std::count_if(runs.begin(), runs.end(), [pitch](const ToneRun& r) { return r.pitch == pitch; }));
}

bool heardWholeThen(const QVector<ToneRun>& runs, int pitch, double seconds, int next, int times)
{
    int found = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (runs[i].pitch != pitch)
            continue;
        ++found;
        // A sound of 0.5 s is 25 windows, so 23 are enough. A matching run at the very end of the
        // list fails, since nothing follows it.
        if (runs[i].windows < toneWindows(seconds) - 2 || i + 1 == runs.size() || runs[i + 1].pitch != next)
            return false;
    }
    return found == times;
}

QString describeRuns(const QVector<ToneRun>& runs, const QStringList& names)
{
    QStringList parts;
    for (const ToneRun& r : runs)
        parts << QStringLiteral("%1@%2x%3").arg(names.value(r.pitch)).arg(r.firstWindow).arg(r.windows);
    return parts.join(' ');
}

QVector<ToneRun> toneRuns(const QVector<qint16>& samples, const QVector<int>& pitches, int rate)
{
    // At 22050 Hz a window is 441 samples. A shorter remainder at the end of the recording is not
    // looked at.
    const int n = rate * ToneWindowMs / 1000;
    QVector<ToneRun> runs;
    for (qsizetype start = 0, w = 0; start + n <= samples.size(); start += n, ++w) {
        const qint16* x = samples.constData() + start;
        double energy = 0;
        for (int i = 0; i < n; ++i)
            energy += double(x[i]) * x[i];
        // Quieter than a tenth of the test tones' level: silence.
        if (energy / n < 1000.0 * 1000.0)
            continue;
        int best = -1;
        for (int k = 0; k < pitches.size(); ++k) {
            // Goertzel: the power at the pitch, as a share of the window's.
            const double c = 2 * std::cos(2 * M_PI * pitches[k] / rate);
            double s1 = 0, s2 = 0;
            for (int i = 0; i < n; ++i) {
                const double s0 = x[i] + c * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
            // A pure sine of amplitude A has energy A²n/2 and power (An/2)², which makes this
            // share about 1. Three equally loud pitches would hold about a third each, so none of
            // them would pass and the window would count for no pitch.
            if (power / (energy * n / 2) > 0.5)
                best = k;
        }
        if (best < 0)
            continue;
        // Silent and mixed windows were skipped above without touching the runs, so they do not
        // split one. Pitch 0 in windows 5, 6 and 8 with silence in 7 gives one run of 3 windows
        // from window 5. Since w also counts the skipped windows, firstWindow times ToneWindowMs
        // is the run's start in the recording.
        if (!runs.isEmpty() && runs.last().pitch == best)
            ++runs.last().windows;
        else
            runs.append({best, 1, int(w)});
    }
    return runs;
}

} // namespace zr
