/*
 * Handles the keys, focus changes and status line that the in-state and out-of-state logging
 * windows share. The event filter turns a key press into a character code, passes it through the
 * preview for Esc and keyboard CW, and then hands it to the handler of a watched box; a code set
 * to 0 on the way means the key is used up. The duplicate checks only compute a result, which
 * applyOutcome puts on the window in a fixed order. Logging runs through logRecord, which appends
 * to the owner's store, and endAttempt, which readies the window for the next try.
 */
#include "logging/EntryCommon.h"

#include "app/Owner.h"
#include "keying/BlindFrm.h"
#include "keying/CWFrm.h"
#include "logging/LiveFigures.h"
#include "logging/LogWords.h"
#include "logging/LoggingWindow.h"
#include "logging/RecentContactsModel.h"
#include "logging/WinColor.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeForm.h"

#include <QAction>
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
} // namespace

void setBack(QLabel* l, std::uint32_t bgr)
{
    if (!l)
        return;
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, colorFromBgr(bgr, QApplication::palette()));
    l->setPalette(pal);
    l->setAutoFillBackground(true);
}

bool dropPastedQuotes(QLineEdit* box)
{
    const QString text = box->text();
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\'')))
        return false;
    // The caret moves back by the quotes that stood before it: in a"b with the caret at 2, the
    // text to its left shrinks from 2 characters to 1, so it lands at 1. It is read before
    // setText, which moves it to the end.
    const int caret = box->cursorPosition();
    const QString clean = stripQuotes(text);
    const int removedBefore = caret - stripQuotes(text.left(caret)).size();
    // setText fires textChanged and so enters this function again, which ends at once because no
    // quote is left.
    box->setText(clean);
    box->setCursorPosition(caret - removedBefore);
    return true;
}

void showStatus(QLabel* status, const QString& text, const LogStore& log)
{
    status->setText(text);
    const QString detail = !text.isEmpty() && text == outsideWords(log.outside) ? outsideDetail(log.outside) : QString();
    status->setToolTip(detail);
    status->setAccessibleDescription(detail);
}

QString storeNote(const LogStore& log)
{
    const QString waiting = waitingNote(log);
    return waiting.isEmpty() ? outsideWords(log.outside) : waiting;
}

void showText(QLineEdit* b, const QString& text)
{
    b->setText(text);
    b->setCursorPosition(0);
}

int caretOf(const QLineEdit* b) { return b->hasSelectedText() ? b->selectionStart() : b->cursorPosition(); }

BoxText boxText(const QLineEdit* b) { return {b->text(), caretOf(b), int(b->selectedText().size())}; }

void applyBox(QLineEdit* b, const BoxText& t)
{
    // setText puts the caret at the end, so the caret or selection is set after it.
    if (b->text() != t.text)
        b->setText(t.text);
    if (t.selLength > 0)
        b->setSelection(t.selStart, t.selLength);
    else
        b->setCursorPosition(t.selStart);
}

// The window must have its controls before this runs, since the filter and the connections reach
// only the children found now. window_ has to be declared ahead of the box pointers in the class,
// because box() reads it while they are initialised. As a child of the window, the object is
// deleted with it.
EntryCommon::EntryCommon(Owner& owner, LoggingWindow* window)
    : QObject(window), owner_(owner), window_(window),
      cmdEdit_(window->control(QStringLiteral("cmdEdit"))),
      cmdDelete_(window->control(QStringLiteral("cmdDelete"))), txtCall_(box(QStringLiteral("txtCall"))),
      txtCntry_(box(QStringLiteral("txtCntry"))), txtSec_(box(QStringLiteral("txtSec")))
{
    // The key preview sees every key of every control that takes keys.
    for (QWidget* c : window_->findChildren<QWidget*>())
        if (c->focusPolicy() != Qt::NoFocus)
            c->installEventFilter(this);
    for (QLineEdit* e : window_->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, [e] { dropPastedQuotes(e); });
    if (auto* dup = window_->control<QPushButton>(QStringLiteral("cmdDup")))
        connect(dup, &QPushButton::clicked, this, &EntryCommon::cmdDup_Click);
    if (QAction* a = window_->menuItem(QStringLiteral("mnuRecall")))
        connect(a, &QAction::triggered, this, &EntryCommon::mnuRecall_Click);
    if (QAction* a = window_->menuItem(QStringLiteral("mnuClear")))
        connect(a, &QAction::triggered, this, &EntryCommon::ClearEntry);
}

QLineEdit* EntryCommon::box(const QString& name) const { return window_->control<QLineEdit>(name); }
QLabel* EntryCommon::label(const QString& name) const { return window_->label(name); }

// Marks a box so that the event filter also sends its keys and focus changes to the box handlers;
// an unmarked one gets the preview alone.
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
    // Tested after the switch, so Enter, Esc and Backspace keep their codes with Ctrl or Alt held,
    // while other keys give -1 and are left to the control.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    const QString t = e->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127 || t.at(0).unicode() > 255)
        return -1;
    return t.at(0).unicode();
}

bool EntryCommon::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys from the system count: the Tab posted by sendTab is not spontaneous and leaves the
    // time as it was.
    if (event->type() == QEvent::KeyPress && event->spontaneous())
        lastKeyTypedMs_ = std::int64_t(static_cast<QKeyEvent*>(event)->timestamp());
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
        // The handler runs before the character enters the box, so it reads the text as it was.
        boxKeyPress(b, k);
        if (k == 0)
            return true;
        if (k == KeyBackspace || k == KeyEnter || k == KeyEsc)
            return false;   // the box's own handling
        // An unchanged character goes to the box's own key handling. A changed one is inserted
        // here and the original swallowed: a typed "a" (97) that a handler turns into 65 goes in
        // as "A".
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
        // Switching to another application or a menu is no move between boxes;
        // the call box's first focus, as the window opens, is one.
        const bool opening = b == txtCall_ && event->type() == QEvent::FocusIn && !callFocusSeen_;
        if (b == txtCall_ && event->type() == QEvent::FocusIn)
            callFocusSeen_ = true;
        if (!opening && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason))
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

// Esc acts on one thing at a time: it stops a playing phone message, else clears the keyer's
// buffer while its status is above 0, else clears the entry if CwSending is 0.
void EntryCommon::previewKeyPress(int& KeyAscii)
{
    KeyingState& k = owner_.keying;
    const QString mode = owner_.prefs.CurrentMode.toUpper();
    if (mode == QLatin1String("PH") && KeyAscii == KeyEsc && k.phonePlaying && k.phonePlaying()) {
        if (k.stopPhone)
            k.stopPhone();
        KeyAscii = 0;
        return;
    }
    DropQuoteKey(KeyAscii);
    if (KeyAscii == KeyEsc && k.CwInterface == 5 && k.WinKeyOpen != 0 && k.wk_getstatus) {
        k.WinKeyStatus = k.wk_getstatus();
        if (k.WinKeyStatus > 0) {
            if (k.wk_clearbuf)
                k.wk_clearbuf();
            k.CwSendBuffer.clear();
            KeyAscii = 0;
            return;
        }
    }
    if (KeyAscii == KeyEsc && k.CwSending == 0) {
        ClearEntry();
        KeyAscii = 0;
    } else if (KeyAscii == KeyEsc) {
        // While the keyer sends, Esc stops it after the character on the air
        // and leaves the entry as it is.
        k.CwSendBuffer.clear();
        KeyAscii = 0;
    }
    // Read again here because keyboardCw decides by it whether Backspace goes to the keyer.
    if (k.WinKeyOpen != 0 && k.wk_getstatus)
        k.WinKeyStatus = k.wk_getstatus();
    if (k.KeyboardCwMode == 1)
        keyboardCw(KeyAscii);
}

void EntryCommon::keyboardCw(int& KeyAscii)
{
    KeyingState& k = owner_.keying;
    // Backspace goes to the keyer while its status is above 0, otherwise it takes the last
    // character off a buffer being sent. With neither it falls through and, in CW mode, is queued
    // like other keys.
    if (KeyAscii == KeyBackspace && k.WinKeyStatus > 0) {
        if (k.wk_backspace)
            k.wk_backspace();
        KeyAscii = 0;
    } else if (KeyAscii == KeyBackspace && k.CwSending == 1 && !k.CwSendBuffer.isEmpty()) {
        k.CwSendBuffer.chop(1);
        KeyAscii = 0;
    } else if (owner_.prefs.CurrentMode.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0) {
        // Every character joins the buffer, a key already taken (code 0),
        // Enter and Backspace included; those have no Morse and key nothing.
        UpperCaseKey(KeyAscii);
        k.CwSendBuffer += QChar(KeyAscii);
        KeyAscii = 0;
        if (k.CwSending == 0)
            owner_.window<CWFrm>()->LoopThroughCWBuffer();
    }
}

// Empties the entry alone; the status line and the duplicate list are left, so a message about the
// contact can stay on view. A name the window lacks is skipped.
void EntryCommon::clearEntryBoxes()
{
    const QStringList boxes = window_->isInState()
        ? QStringList{QStringLiteral("txtCntry"), QStringLiteral("txtCall"), QStringLiteral("txtSec")}
        : QStringList{QStringLiteral("txtRSTS"), QStringLiteral("txtCntry"), QStringLiteral("txtCall"),
                      QStringLiteral("txtRSTR"), QStringLiteral("txtSec")};
    for (const QString& n : boxes)
        if (QLineEdit* b = box(n))
            b->clear();
    for (const char* n : {"Label19", "Label22", "Label23"})
        if (QLabel* l = label(QString::fromLatin1(n)))
            l->clear();
    if (window_->isInState())
        if (QLabel* h = window_->lblStation(4))
            h->setEnabled(false);
}

void EntryCommon::ClearEntry()
{
    clearEntryBoxes();
    setBack(label(QStringLiteral("lblDupe")), ColorButtonFace);
    setBack(label(QStringLiteral("lblDialog")), ColorTeal);
    for (const char* n : {"lblDupe", "lblDialog"})
        if (QLabel* l = label(QString::fromLatin1(n)))
            l->clear();
    // The focus moves last, so the handlers it sets off find the boxes empty.
    if (txtCall_)
        txtCall_->setFocus();
}

int EntryCommon::voiceLevel() const { return owner_.prefs.VoiceNavigationLevel; }

void EntryCommon::BlindKeyPhone(const QString& q) { owner_.window<BlindFrm>()->BlindKeyPhone(q); }

void EntryCommon::setStatus(const QString& text)
{
    // What the log store says of "log.txt" (contacts waiting to be written
    // to it, the file changed outside) stays until a message takes its place
    // (see logRecord).
    const QString note = storeNote(owner_.log);
    if (QLabel* l = label(QStringLiteral("lblDialog")))
        showStatus(l, text.trimmed().isEmpty() && !note.isEmpty() ? note : text, owner_.log);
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

// The Tab is posted, not sent, so it is handled after the current key handler has returned. If the
// focus lies in another window, this window's own focus control gets it.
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
    // The offset is added to local time and cut to whole minutes: 5.5 hours gives 330 minutes,
    // 19800 seconds. The date moves on with it, so 22:00 on the 21st plus 4 hours falls on the
    // 22nd.
    const QDateTime utc = owner_.platform.clock->localNow().addSecs(
        qint64(owner_.prefs.UtcOffsetHours * 60) * 60);
    return utc.toString(QStringLiteral("yyyy/MM/dd"));
}

QString EntryCommon::utcTimeText() const
{
    // A QTime wraps at midnight: 22:00 plus 4 hours gives 02:00.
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
    // The window agreed but supplied no stamp, so the contact takes the current time.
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
    // 19200 twips at 100 percent give 18 points, at 50 percent 9. The floor of 1 is there because
    // Qt rejects a point size of zero or less.
    f.setPointSizeF(std::max(1.0, screenTwips * 9 / 9600 * owner_.prefs.FormSizePercent / 100));
    dupe->setFont(f);
}

// Switches the partial list on or off. Its text stays and only the background turns plain; a
// PartialDupesOn other than 1 counts as off.
void EntryCommon::cmdDup_Click()
{
    if (QLabel* l = label(QStringLiteral("lblDupe")))
        setDupeList(l->text(), false);
    auto* dup = window_->control<QPushButton>(QStringLiteral("cmdDup"));
    window_->PartialDupesOn = window_->PartialDupesOn == 1 ? 0 : 1;
    if (dup)
        dup->setText(window_->PartialDupesOn == 1 ? QStringLiteral("On") : QStringLiteral("Off"));
    if (txtCall_)
        txtCall_->setFocus();
}

bool EntryCommon::isCountyName(const QString& text) const
{
    const CountyTable& t = owner_.counties;
    // Names are held from index 1, and the array size also bounds the search, so too large a count
    // cannot read past the end.
    for (int i = 1; i <= t.CountyCount && i < int(t.CountyName.size()); ++i)
        if (t.CountyName[size_t(i)].compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

EntryCommon::Append EntryCommon::appendAndCount(const LogRecord& record)
{
    LogStore& log = owner_.log;
    // Tested before anything changes, so a full store keeps its count and records.
    if (log.LogCount >= LogCapacity) {
        setStatus(StoreFullText);
        beep();
        return Append::StoreFull;
    }
    owner_.makeWorkDirCurrent();
    // Records are numbered from 1, so the raised count is the new record's index. It goes up first
    // so that this record is the last one when AppendLastRecord runs.
    ++log.LogCount;
    log.rec[size_t(log.LogCount)] = record;
    // A contact that "log.txt" cannot take yet waits in the store: it is
    // logged all the same.
    AppendLastRecord(owner_);
    window_->figures().recordLogged();
    setStatus(QString());   // what the store says of "log.txt", if anything
    if (log.waiting > 0)
        setStatusBack(ColorDupe);
    return Append::Logged;
}

bool EntryCommon::timeOnRunning() const { return window_->figures().clock.TimeOnRunning; }

DupeContext EntryCommon::dupeContext() const
{
    const QAction* list = window_->menuItem(QStringLiteral("mnuListPrevious"));
    return {owner_.prefs.CurrentBand, owner_.prefs.CurrentMode, owner_.prefs.OwnCounty,
            owner_.prefs.PartyState, list && list->isChecked()};
}

// txtCall_ and txtSec_ must exist; txtCntry_ may be missing and then reads as empty.
EntryBoxes EntryCommon::readBoxes() const
{
    return {txtCall_->text(), txtCntry_ ? txtCntry_->text() : QString(), txtSec_->text(), false, false};
}

void EntryCommon::takeInOtherContacts()
{
    if (takeInAppendedRecords(owner_)) {
        window_->figures().refreshFromLog();
        if (!owner_.log.outside.empty())
            setStatus(outsideWords(owner_.log.outside));
    }
}

// b holds the box texts as the check left them. The order matters: the list is emptied before rows
// are added, and duplicateFound runs while the boxes have not yet been emptied.
void EntryCommon::applyOutcome(const DupeOutcome& out, const EntryBoxes& b)
{
    if (RecentContactsModel* list = window_->figures().recentContacts()) {
        if (out.listCleared)
            list->clear();
        list->appendRows(out.listRows);
    }
    if (!out.entryCleared) {
        // A box is written only when the check changed it, so the caret and selection of an
        // untouched box stay.
        if (b.txtSec != txtSec_->text()) {
            showText(txtSec_, b.txtSec);
            if (b.secSelected)
                txtSec_->selectAll();
        }
        if (txtCntry_ && b.txtCntry != txtCntry_->text()) {
            showText(txtCntry_, b.txtCntry);
            if (b.cntrySelected)
                txtCntry_->selectAll();
        }
    }
    if (out.lblDialog) {
        setStatus(*out.lblDialog);
        setStatusBack(ColorDupe);
    }
    if (out.partialLabelPlain)
        setDupeList(out.partialLabelEmptied ? QString() : label(QStringLiteral("lblDupe"))->text(), false);
    for (int i = 0; i < out.beeps; ++i)
        beep();
    if (out.dupePrompt) {
        BlindKeyPhone(QStringLiteral("Dupe"));
        // A bounded wait: a player that never reports its end cannot hold
        // the window.
        if (voiceLevel() != 0)
            owner_.window<BlindFrm>()->waitForPrompt(BlindFrm::PromptWaitLimitMs);
    }
    // No branch here lowers DupeFlag, so a fresh check needs it reset beforehand.
    if (out.DupeFlag == 1) {
        DupeFlag = 1;
        LastDupeTime = owner_.platform.clock->localNow();
        lastDupeMono_ = owner_.platform.clock->monotonicMs();
        duplicateFound();
    }
    if (out.entryCleared) {
        // The focus moves before the boxes are emptied, so callBoxGotFocus, if this move sets it
        // off, still finds a call and does not replace the listed contacts by the recent ones.
        txtCall_->setFocus();
        clearEntryBoxes();
    }
}

// Expects the key already upper-cased and not yet in the box. With writeStatus false it only
// empties the list and leaves the status line as it is.
void EntryCommon::PartialDupCheck(int KeyAscii, bool writeStatus)
{
    if (!writeStatus) {
        setDupeList(QString(), false);
        return;
    }
    setStatusBack(ColorTeal);
    setDupeList(QString(), false);
    // Codes 46 to 90 take in "/", the digits and the capital letters: "A" (65) is listed, while
    // "-" (45) and a small "a" (97) are not.
    const bool listed = KeyAscii > 45 && KeyAscii < 91 && window_->PartialDupesOn == 1;
    // A call's first key: the list shows another copy's contacts too.
    if (listed && txtCall_->text().isEmpty())
        takeInOtherContacts();
    const PartialDupes p = zr::PartialDupCheck(owner_.log, dupeContext(), KeyAscii, txtCall_->text(),
                                               window_->PartialDupesOn == 1, timeOnRunning(),
                                               window_->isInState());
    if (listed)
        setDupeList(p.lblDupe, p.listShown);
    if (p.lblDialog)
        setStatus(*p.lblDialog);
    if (p.beep)
        beep();
}

void EntryCommon::remindTimeOn()
{
    if (!timeOnRunning()) {
        setStatus(QStringLiteral("Click Log \"Time On\"!"));
        beep();
    }
}

void EntryCommon::callBoxAction(int& KeyAscii, QLineEdit* spaceTarget)
{
    // Enter logs and Space leaves the box; what the logging step or the
    // check on leaving reports stays on the status line.
    bool keepStatus = false;
    if (KeyAscii == KeyEnter) {
        KeyAscii = 0;
        keepStatus = true;
        Mains();
    }
    if (KeyAscii == KeySpace) {
        KeyAscii = 0;
        keepStatus = true;
        // Moving the focus sets off the check on leaving the call box, so its message is already
        // on the status line when PartialDupCheck runs below.
        spaceTarget->setFocus();
    }
    UpperCaseKey(KeyAscii);
    PartialDupCheck(KeyAscii, !keepStatus);
}

void EntryCommon::callBoxGotFocus()
{
    for (QWidget* w : {cmdEdit_.data(), cmdDelete_.data()})
        if (w)
            w->hide();
    // Reports are kept while a call stands in the box, so coming back to correct it does not lose
    // them.
    if (txtCall_->text().isEmpty())
        for (const char* n : {"txtRSTS", "txtRSTR"})
            if (QLineEdit* b = box(QString::fromLatin1(n)))
                b->clear();
    if (voiceLevel() == 1 || voiceLevel() == 2)
        BlindKeyPhone(QStringLiteral("Call"));
    if (txtCall_->text().isEmpty()) {
        // Back from a listing of the earlier contacts with a call.
        const RecentContactsModel* list = window_->figures().recentContacts();
        const int rows = list ? list->rowCount() : 0;
        // A short list is rebuilt: 3 rows from a log of 40 are replaced, but 18 rows, or as many
        // as the log has contacts, are left.
        if (rows < owner_.log.LogCount && rows < 18)
            window_->figures().RefreshRecentContacts();
    }
}

void EntryCommon::countyBoxKey(int& KeyAscii, bool digitsAreSpace)
{
    if (KeyAscii == KeyDoubleQuote)
        KeyAscii = 0;
    if (KeyAscii == KeyEnter) {
        KeyAscii = 0;
        Mains();
        return;
    }
    if (KeyAscii == 0)
        return;
    const TypeAheadResult r = digitsAreSpace || KeyAscii == KeySpace
                                  ? inStateCountyKey(owner_.counties, KeyAscii, boxText(txtSec_))
                                  : CountyTypeAhead(owner_.counties, KeyAscii, boxText(txtSec_), false);
    // The box is set before the key code is handed back, so a key that remains is entered at the
    // new caret or over the new selection.
    applyBox(txtSec_, r.box);
    KeyAscii = r.key;
    if (r.sendTab) {
        KeyAscii = 0;
        sendTab();
    }
}

// Raises MissingFieldFlag but never lowers it, so it has to be reset before the fields are
// checked.
void EntryCommon::missingField(const QString& text, QLineEdit* focus)
{
    beep();
    setStatus(text);
    MissingFieldFlag = 1;
    focus->setFocus();
}

void EntryCommon::CheckCounty()
{
    BadCountyFlag = isCountyName(txtSec_->text()) ? 0 : 1;
    if (BadCountyFlag == 0)
        return;
    beep();
    setStatus(txtSec_->text() + QStringLiteral(" is not a valid county!"));
    txtSec_->setFocus();
}

EntryCommon::Append EntryCommon::logRecord(const LogRecord& record)
{
    setStatusBack(ColorTeal);
    // What the log store said of "log.txt" stays through the contact that
    // was being entered when it came, and goes with the next one.
    OutsideNote& note = owner_.log.outside;
    // A note that came during contact 5 differs from the remembered one and stays; at contact 6 it
    // is equal and is cleared in the store. This has to precede setStatus, which would show it
    // again.
    if (!note.empty() && note == noteAtLastLog_)
        note = {};
    noteAtLastLog_ = note;
    setStatus(QString());
    setDupeList(QString(), false);
    return appendAndCount(record);
}

// The boxes are emptied before the focus moves, so callBoxGotFocus finds no call and can rebuild a
// short list. With entryDone false they stay filled for correction.
void EntryCommon::endAttempt(bool entryDone)
{
    if (entryDone) {
        clearEntryBoxes();
        txtCall_->setFocus();
    }
    setDupeList(QString(), false);
    window_->figures().UpdateQsoRate();
    // Emptied after each attempt, logged or not, so that the text is not carried over to the next
    // contact.
    owner_.RigFrequencyText.clear();
}

void EntryCommon::mnuRecall_Click()
{
    if (owner_.log.LogCount < 1)
        return;
    // Index LogCount is the newest record. The call is in place before the focus moves, so a check
    // on leaving the call box sees the recalled call. No partial check runs, as that hangs on key
    // presses.
    showText(txtCall_, owner_.log.rec[size_t(owner_.log.LogCount)].LogCall);
    txtSec_->setFocus();
    txtSec_->selectAll();
}

} // namespace zr
