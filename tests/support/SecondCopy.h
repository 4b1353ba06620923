#pragma once
// Another copy of the program on the same station folder, in a process of
// its own: the running test program started again with
// "--second-copy <folder>", whose main hands it to the test's own second
// copy. It reads one command a line and answers each with one line.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zr {

class SecondCopy {
public:
    explicit SecondCopy(const QString& folder)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--second-copy"), folder});
        started_ = process_.waitForStarted();
    }
    bool started() const { return started_; }
    qint64 processId() const { return process_.processId(); }
    // Its next answer, one line; "<no answer>" when it ended first.
    QString answer()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(-1))
                return QStringLiteral("<no answer>");
        return QString::fromLatin1(process_.readLine()).trimmed();
    }
    QString ask(const QByteArray& command)
    {
        process_.write(command + '\n');
        return answer();
    }
    // Ends its input: its last answer, once it has ended with exit code 0.
    QString finish()
    {
        process_.closeWriteChannel();
        const QString last = answer();
        if (!process_.waitForFinished(-1) || process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0)
            return QStringLiteral("<ended badly> ") + last;
        return last;
    }

private:
    QProcess process_;
    bool started_ = false;
};

} // namespace zr
