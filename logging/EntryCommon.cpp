#include "logging/EntryCommon.h"

#include "app/Owner.h"
#include "keying/BlindFrm.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/WinColor.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace zr {

namespace {
constexpr int KeyEsc = 27;

void setBack(QLabel* l, std::uint32_t bgr)
{
    if (!l)
        return;
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, colorFromBgr(bgr, QApplication::palette()));
    l->setPalette(pal);
    l->setAutoFillBackground(true);
}
} // namespace

bool dropPastedQuotes(QLineEdit* box)
{
    const QString text = box->text();
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\'')))
        return false;
    const int caret = box->cursorPosition();
    const QString clean = stripQuotes(text);
    const int removedBefore = caret - stripQuotes(text.left(caret)).size();
    box->setText(clean);
    box->setCursorPosition(caret - removedBefore);
    return true;
}

EntryCommon::EntryCommon(Owner& owner, LoggingWindow* window)
    : QObject(window), owner_(owner), window_(window)
{
    // The key preview sees every key of every control that takes keys.
    for (QWidget* c : window_->findChildren<QWidget*>())
        if (c->focusPolicy() != Qt::NoFocus)
            c->installEventFilter(this);
    for (QLineEdit* e : window_->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, [e] { dropPastedQuotes(e); });
}

QLineEdit* EntryCommon::box(const QString& name) const { return window_->findChild<QLineEdit*>(name); }
QLabel* EntryCommon::label(const QString& name) const { return window_->findChild<QLabel*>(name); }

void EntryCommon::watchBox(QLineEdit* b)
{
    if (b)
        b->setProperty("zrEntryBox", true);
}

int EntryCommon::keyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Escape:
        return KeyEsc;
    case Qt::Key_Backspace:
        return KeyBackspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:   // its text is DEL (127); it types nothing
        return -1;
    default:
        break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QString t = e->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127 || t.at(0).unicode() > 255)
        return -1;
    return t.at(0).unicode();
}

bool EntryCommon::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b) {
        // Other controls: the key preview alone.
        if (event->type() != QEvent::KeyPress)
            return false;
        int k = keyAsciiOf(static_cast<QKeyEvent*>(event));
        if (k < 0)
            return false;
        previewKeyPress(k);
        return k == 0;
    }
    const bool own = b->property("zrEntryBox").toBool();
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        int k = keyAsciiOf(ke);
        if (k < 0)
            return false;
        previewKeyPress(k);
        if (k == 0)
            return true;
        if (!own)
            return false;
        const int original = k;
        boxKeyPress(b, k);
        if (k == 0)
            return true;
        if (k == KeyBackspace || k == KeyEnter || k == KeyEsc)
            return false;   // the box's own handling
        if (k == original && ke->text() == QString(QChar(k)))
            return false;   // typed as it came
        b->insert(QString(QChar(k)));
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (!own)
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another application or a menu is no move between boxes.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (event->type() == QEvent::FocusIn)
            boxGotFocus(b);
        else
            boxLostFocus(b);
        return false;
    }
    default:
        return false;
    }
}

void EntryCommon::previewKeyPress(int& KeyAscii)
{
    DropQuoteKey(KeyAscii);
    if (KeyAscii == KeyEsc && owner_.keying.CwSending == 0) {
        ClearEntry();
        KeyAscii = 0;
    } else if (KeyAscii == KeyEsc) {
        // While the keyer sends, Esc stops it after the character on the air
        // and leaves the entry as it is.
        owner_.keying.CwSendBuffer.clear();
        KeyAscii = 0;
    }
}

void EntryCommon::ClearEntry()
{
    const QStringList boxes = window_->isInState()
        ? QStringList{QStringLiteral("txtCntry"), QStringLiteral("txtCall"), QStringLiteral("txtSec")}
        : QStringList{QStringLiteral("txtRSTS"), QStringLiteral("txtCntry"), QStringLiteral("txtCall"),
                      QStringLiteral("txtRSTR"), QStringLiteral("txtSec")};
    for (const QString& n : boxes)
        if (QLineEdit* b = box(n))
            b->clear();
    setBack(label(QStringLiteral("lblDupe")), ColorButtonFace);
    setBack(label(QStringLiteral("lblDialog")), ColorTeal);
    for (const char* n : {"lblDupe", "lblDialog", "Label19", "Label22", "Label23"})
        if (QLabel* l = label(QString::fromLatin1(n)))
            l->clear();
    if (window_->isInState())
        if (QLabel* h = window_->lblStation(4))
            h->setEnabled(false);
    if (QLineEdit* call = box(QStringLiteral("txtCall")))
        call->setFocus();
}

int EntryCommon::voiceLevel() const { return owner_.prefs.VoiceNavigationLevel; }

void EntryCommon::BlindKeyPhone(const QString& q) { owner_.blindFrm()->BlindKeyPhone(q); }

void EntryCommon::setStatus(const QString& text)
{
    if (QLabel* l = label(QStringLiteral("lblDialog")))
        l->setText(text);
}

void EntryCommon::setStatusBack(std::uint32_t bgr) { setBack(label(QStringLiteral("lblDialog")), bgr); }

void EntryCommon::setDupeList(const QString& text, bool shown)
{
    QLabel* l = label(QStringLiteral("lblDupe"));
    if (!l)
        return;
    setBack(l, shown ? ColorTeal : ColorButtonFace);
    l->setText(text);
}

void EntryCommon::beep() { owner_.platform.beeper->beep(); }

void EntryCommon::sendTab()
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window_)
        target = window_->focusWidget();
    if (target)
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

QString EntryCommon::utcDateText() const
{
    const QDateTime utc = owner_.platform.clock->localNow().addSecs(
        qint64(owner_.prefs.UtcOffsetHours * 60) * 60);
    return utc.toString(QStringLiteral("yyyy/MM/dd"));
}

QString EntryCommon::utcTimeText() const
{
    const QTime t = owner_.platform.clock->localNow().time().addSecs(
        int(owner_.prefs.UtcOffsetHours * 60) * 60);
    return t.toString(QStringLiteral("HH:mm:ss"));
}

bool EntryCommon::contactDateTime(QString& date, QString& time)
{
    date.clear();
    time.clear();
    if (!window_->postContestStamp(date, time))
        return false;
    if (date.isEmpty() && time.isEmpty()) {
        date = utcDateText();
        time = utcTimeText();
    }
    return true;
}

void EntryCommon::sizePartialListFont()
{
    QLabel* dupe = label(QStringLiteral("lblDupe"));
    if (!dupe)
        return;
    const double screenTwips = window_->screenArea().width() * double(TwipsPerPixel);
    QFont f = dupe->font();
    f.setPointSizeF(std::max(1.0, screenTwips * 9 / 9600 * owner_.prefs.FormSizePercent / 100));
    dupe->setFont(f);
}

void EntryCommon::togglePartialDupes()
{
    if (QLabel* l = label(QStringLiteral("lblDupe")))
        setDupeList(l->text(), false);
    auto* dup = window_->findChild<QPushButton*>(QStringLiteral("cmdDup"));
    window_->PartialDupesOn = window_->PartialDupesOn == 1 ? 0 : 1;
    if (dup)
        dup->setText(window_->PartialDupesOn == 1 ? QStringLiteral("On") : QStringLiteral("Off"));
    if (QLineEdit* call = box(QStringLiteral("txtCall")))
        call->setFocus();
}

bool EntryCommon::isCountyName(const QString& text) const
{
    const CountyTable& t = owner_.counties;
    for (int i = 1; i <= t.CountyCount && i < int(t.CountyName.size()); ++i)
        if (t.CountyName[size_t(i)].compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

EntryCommon::Append EntryCommon::appendAndCount(const LogRecord& record)
{
    LogStore& log = owner_.log;
    if (log.LogCount >= LogCapacity) {
        setStatus(StoreFullText);
        beep();
        return Append::StoreFull;
    }
    owner_.makeWorkDirCurrent();
    ++log.LogCount;
    log.rec[size_t(log.LogCount)] = record;
    if (!AppendLastRecord(owner_)) {
        // The store has taken the record back; the contact stays in the boxes.
        setStatus(NotLoggedText);
        setStatusBack(ColorDupe);
        return Append::WriteFailed;
    }
    window_->figures().recordLogged();
    return Append::Logged;
}

} // namespace zr
