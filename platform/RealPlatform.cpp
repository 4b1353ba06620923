/*
 * Implements the platform's clock, dialogs, beep, settings and environment on Qt. Waiting comes in
 * two kinds: sleepMs keeps the event loop running, while the holds block the thread for the sake
 * of exact timing. Dialogs run a nested event loop inside exec(), during which their parent may be
 * destroyed, so each is looked at again through a QPointer before its answer is read. Settings are
 * opened afresh by each call, with no store kept between calls.
 */
#include "platform/RealPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

namespace zr {

RealClock::RealClock() { timer_.start(); }
QDateTime RealClock::utcNow() const { return QDateTime::currentDateTimeUtc(); }
QDateTime RealClock::localNow() const { return QDateTime::currentDateTime(); }
std::int64_t RealClock::monotonicMs() const { return timer_.elapsed(); }
std::int64_t RealClock::monotonicNs() const { return timer_.nsecsElapsed(); }

// Events, user input included, are handled inside this call, so the caller's state may have
// changed when it returns. A slow handler can stretch the wait past ms. Without an application
// object there are no events to serve and the thread just sleeps.
void RealClock::sleepMs(int ms)
{
    if (ms <= 0)
        return;
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(ms));
        return;
    }
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        // The remaining time can reach 0 between the loop's test and this call, hence the floor of
        // 1.
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        // processEvents returns once nothing is pending; without this sleep the loop would use a
        // whole processor core while idle.
        QThread::msleep(1);
    }
}

// Blocks the thread and handles no events, unlike sleepMs. A hold of 5 ms sets the end 5,000,000
// ns ahead; zero or less returns at once.
void RealClock::holdMs(int ms)
{
    // The deadline is kept in nanoseconds: counted in whole milliseconds the
    // hold could end up to one millisecond short.
    if (ms > 0)
        holdUntilNs(monotonicNs() + std::int64_t(ms) * 1000000);
}

void RealClock::holdUntilNs(std::int64_t endNs)
{
    // Sleep most of it, then spin on the clock for the last two milliseconds:
    // a sleep can overshoot by a scheduler tick.
    constexpr std::int64_t spinNs = 2000000;
    // With 10 ms left the thread sleeps 8000 microseconds and spins the last 2 ms; with 1.5 ms
    // left it only spins. An end already past makes left negative, which skips the sleep.
    const std::int64_t left = endNs - monotonicNs();
    if (left > spinNs)
        QThread::usleep(static_cast<unsigned long>((left - spinNs) / 1000));
    spinUntilNs(endNs);
}

// Every modal box is made on the heap and watched: when its parent is
// destroyed while it is open (the program ending), the box goes with it,
// freed once, and the caller gets the answer that changes nothing.
namespace {

// Picks an answer the box could really have given: a Yes/No box has no Cancel, so its harmless
// answer is No, and an OK box has only OK. The sets with a Cancel button give Cancel.
MsgResult answerThatChangesNothing(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel: break;
    }
    return MsgResult::Cancel;
}

// Runs the dialog modally; true when it was accepted and still exists.
bool accepted(const QPointer<QDialog>& dialog)
{
    // The order matters: exec() may return because the dialog was destroyed, and only the check
    // after it sees the cleared pointer.
    const int result = dialog->exec();
    return dialog && result == QDialog::Accepted;
}

} // namespace

// The caller owns the box and deletes it, unless the parent is destroyed first and takes the box
// along. With a null parent only the caller frees it.
QMessageBox* makeMessageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons,
                            MsgIcon icon)
{
    auto* box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    switch (icon) {
    case MsgIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box->setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box->setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box->setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box->setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    return box;
}

// A notice that opened by itself and offers only OK is first offered to the board. Without a
// board, or when post() returns false, it becomes a modal box like the rest, and the call blocks
// until it is answered.
MsgResult RealDialogs::message(QWidget* parent, const QString& text, const QString& title,
                               MsgButtons buttons, MsgIcon icon, MsgOpens opens)
{
    // Its only answer, OK, changes nothing: the caller goes on at once.
    if (opens == MsgOpens::ByItself && buttons == MsgButtons::Ok && board_ && board_->post(parent, text, title, icon))
        return MsgResult::Ok;
    QPointer<QMessageBox> box = makeMessageBox(parent, text, title, buttons, icon);
    const int answer = box->exec();
    // The box died with its parent during exec(), so answer is not one the user gave.
    if (!box)
        return answerThatChangesNothing(buttons);
    delete box;
    switch (answer) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return answerThatChangesNothing(buttons);
    }
}

// Cancel, a destroyed box and OK on an empty field all return an empty string, so a caller cannot
// tell them apart.
QString RealDialogs::input(QWidget* parent, const QString& prompt, const QString& title,
                           const QString& defaultText)
{
    QPointer<QInputDialog> box = new QInputDialog(parent);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    box->setInputMode(QInputDialog::TextInput);
    box->setTextValue(defaultText);
    // The argument becomes a temporary QPointer<QDialog> that watches the same box during the
    // call; box is cleared as well if the dialog goes.
    const bool ok = accepted(box.data());
    const QString answer = ok ? box->textValue() : QString();
    delete box;
    return answer;
}

static QString chooseFile(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                          QFileDialog::AcceptMode mode)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, dir, filter);
    dialog->setAcceptMode(mode);
    // Saving has to accept a name that does not exist yet; opening does not.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const bool ok = accepted(dialog.data());
    const QString path = ok ? dialog->selectedFiles().value(0) : QString();
    // Deleting is harmless when the dialog is already gone, as the pointer is then null.
    delete dialog;
    return path;
}

QString RealDialogs::openFile(QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter)
{
    return chooseFile(parent, title, dir, filter, QFileDialog::AcceptOpen);
}

QString RealDialogs::saveFile(QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter)
{
    return chooseFile(parent, title, dir, filter, QFileDialog::AcceptSave);
}

// Colours are packed with red in the lowest byte: 0xFF8000 means blue 255, green 128, red 0. Bits
// above the lower 24 are ignored on the way in and zero on the way out.
std::optional<std::uint32_t> RealDialogs::chooseColor(QWidget* parent, std::uint32_t initial)
{
    const QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    QPointer<QColorDialog> dialog = new QColorDialog(start, parent);
    const bool ok = accepted(dialog.data());
    // A cancelled or destroyed dialog leaves this colour invalid, which gives nullopt and stays
    // distinct from black, whose value is 0.
    const QColor c = ok ? dialog->selectedColor() : QColor();
    delete dialog;
    if (!c.isValid())
        return std::nullopt;
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

void RealBeeper::beep() { QApplication::beep(); }

// The generic location adds no organisation or application folder, so app alone names the file and
// different names never share one.
static QString settingsPath(const QString& app)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" + app + ".ini";
}

QString RealSettingsStore::get(const QString& app, const QString& section, const QString& key,
                               const QString& defaultValue) const
{
    QSettings s(settingsPath(app), QSettings::IniFormat);
    return s.value(section + "/" + key, defaultValue).toString();
}

void RealSettingsStore::save(const QString& app, const QString& section, const QString& key,
                             const QString& value)
{
    QSettings s(settingsPath(app), QSettings::IniFormat);
    s.setValue(section + "/" + key, value);
    s.sync();
}

// An unset variable and one set to nothing both come back empty.
QString RealEnvironment::variable(const QString& name) const
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}
QString RealEnvironment::homeDir() const { return QDir::homePath(); }
QString RealEnvironment::documentsDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
QString RealEnvironment::appDataDir() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
QString RealEnvironment::currentDir() const { return QDir::currentPath(); }
// The current folder belongs to the whole process, so this changes how relative paths resolve
// everywhere in the program.
bool RealEnvironment::setCurrentDir(const QString& dir) { return QDir::setCurrent(dir); }

} // namespace zr
