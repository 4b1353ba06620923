/*
 * Runs contact entry through three boxes, call, state or country, and county, and turns them into
 * a log record. Key handlers may change or drop a character before it enters a box; change
 * handlers then refresh the read-outs, and leaving the call box checks earlier contacts. Mains is
 * the one logging step: it completes the texts, runs the checks, each of which leaves its result
 * in a flag, and appends only when all flags are 0. A rover's contact is then sent through Mains
 * again for each further county in the list. After a refused duplicate, keys typed ahead are held
 * and judged before they may start a new call.
 */
#include "logging/InStateEntry.h"

#include "app/Owner.h"
#include "logging/Bearing.h"
#include "logging/DxLists.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/SectionTable.h"
#include "logstore/Preferences.h"
#include "logstore/RefTables.h"
#include "reports/CountyDialogs.h"
#include "ui/KeyFilters.h"
#include "ui/TypeAhead.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace zr {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A label the window does not have is passed over, so callers need no check of their own.
void setText(QLabel* l, const QString& text)
{
    if (l)
        l->setText(text);
}

struct Province {
    const char* begins;
    const char* code;
};
constexpr Province kProvinces[] = {
    {"VE1", "NS"}, {"VE2", "QU"}, {"VE3", "ON"}, {"VE4", "MB"}, {"VE5", "SK"},
    {"VE6", "AB"}, {"VE7", "BC"}, {"VE8", "YT"}, {"VE9", "NB"}, {"VO1", "NF"},
    {"VO2", "LB"}, {"VY1", "YT"}, {"VY2", "PE"},
};

const QString NotFound = QStringLiteral("Not Found");

// What a key is to the rest of a refused contact.
RefusedContactRest::Key restKeyOf(const QKeyEvent& e)
{
    using Key = RefusedContactRest::Key;
    // Modifiers are tested before the key itself, so Ctrl+Enter is a Command and not an Enter.
    // Shift is not among them, so capitals still count as characters.
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return Key::Command;
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Escape:
        return Key::Esc;
    case Qt::Key_Space:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Key::Leave;
    case Qt::Key_Backspace:
        return Key::Backspace;
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return Key::Edit;
    default:
        break;
    }
    // Keys that carry no text, such as the F-keys, end up as Command.
    const QString t = e.text();
    return t.size() == 1 && t.at(0).isPrint() ? Key::Character : Key::Command;
}

} // namespace

// Compares the first three characters, ignoring letter case: "VE3ABC" and "ve3abc" both give "ON".
// A call of two characters or fewer, or one whose beginning is not in the table, gives an empty
// string.
QString provinceOfCall(const QString& call)
{
    if (call.size() <= 2)
        return {};
    const QString head = call.left(3);
    for (const Province& p : kProvinces)
        if (same(head, QString::fromLatin1(p.begins)))
            return QString::fromLatin1(p.code);
    return {};
}

// The first callback tells the hold how long it still has to run: DupeHoldMs less the time since
// the last duplicate, so zero or below once that time is over. The second clears DupeFlag.
InStateEntry::InStateEntry(Owner& owner, LoggingWindow* window)
    : EntryCommon(owner, window),
      keyHold_(new KeyHold(
          window,
          // Measured on the monotonic clock: a wall clock set back cannot
          // lengthen it.
          [this] { return DupeHoldMs - (owner_.platform.clock->monotonicMs() - lastDupeMono_); },
          [this] { DupeFlag = 0; }))
{
    for (QLineEdit* b : {txtCall_, txtCntry_, txtSec_})
        watchBox(b);
    connect(txtCall_, &QLineEdit::textChanged, this, &InStateEntry::txtCall_Change);
    connect(txtCntry_, &QLineEdit::textChanged, this, &InStateEntry::txtCntry_Change);
    if (QAction* a = window_->menuItem(QStringLiteral("mnuChangeCounty")))
        connect(a, &QAction::triggered, this, &InStateEntry::mnuChangeCounty_Click);
    // A band change runs the state box's change handling again.
    window_->figures().stateBoxChanged = [this] {
        // The mark in Label3 depends on the current band as well as on the text, so the unchanged
        // text has to be judged again. With an empty call box there is no entry to refresh.
        if (!txtCall_->text().isEmpty())
            txtCntry_Change();
    };
}

// ---- key and focus dispatch ----

void InStateEntry::boxKeyPress(QLineEdit* b, int& KeyAscii)
{
    if (b == txtCall_)
        txtCall_KeyPress(KeyAscii);
    else if (b == txtCntry_)
        txtCntry_KeyPress(KeyAscii);
    else if (b == txtSec_)
        txtSec_KeyPress(KeyAscii);
}

void InStateEntry::boxGotFocus(QLineEdit* b)
{
    if (b == txtCall_)
        txtCall_GotFocus();
    else if (b == txtCntry_)
        txtCntry_GotFocus();
    else if (b == txtSec_)
        txtSec_GotFocus();
}

void InStateEntry::boxLostFocus(QLineEdit* b)
{
    if (b == txtCall_)
        txtCall_LostFocus();
}

// ---- call box ----

void InStateEntry::txtCall_KeyPress(int& KeyAscii)
{
    sizePartialListFont();
    const QString before = txtCall_->text();
    // The text is read before the key enters it. With none or one character present a new call is
    // beginning, so the country and read-outs of the previous one go; from the third character on
    // they stay.
    if (before.size() < 2) {
        txtCntry_->clear();
        for (const char* n : {"Label19", "Label22", "Label23"})
            setText(label(QString::fromLatin1(n)), QString());
    }
    if (KeyAscii == KeyDoubleQuote)
        KeyAscii = 0;
    // While the clock is off the status line is not blanked here but left to the reminder that
    // follows.
    if (before.size() < 3 && timeOnRunning())
        setStatus(QStringLiteral(" "));
    remindTimeOn();
    callBoxAction(KeyAscii, txtCntry_);
}

void InStateEntry::txtCall_Change()
{
    // When quotes were removed, the box's changed text has already run this handler again from the
    // start, so the outer run has nothing left to do.
    if (dropPastedQuotes(txtCall_))
        return;
    owner_.keying.KeyingCall = txtCall_->text();
    LookupCallPrefix();
}

void InStateEntry::txtCall_GotFocus() { callBoxGotFocus(); }

void InStateEntry::txtCall_LostFocus()
{
    // Left by a click after a refusal: what was typed on is judged first.
    if (refusedRest_.open())
        if (const std::optional<QString> call = refusedRest_.left(txtCall_->text()))
            replaceCallText(*call);
    // The check may find a duplicate and empty the boxes. That is why the call is read afresh
    // below: an empty call names no province, and nothing is filled into the emptied entry.
    if (!txtCall_->text().isEmpty())
        CheckPreviousContacts();
    if (txtCntry_->text().isEmpty()) {
        const QString code = provinceOfCall(txtCall_->text());
        if (!code.isEmpty()) {
            txtCntry_->setText(code);
            txtCntry_->selectAll();
        }
    }
}

// The old country and read-outs are cleared first because setting the call runs txtCall_Change,
// whose prefix lookup fills them anew. Clearing afterwards would wipe the new results.
void InStateEntry::replaceCallText(const QString& call)
{
    // As though only this had been typed into the emptied call box.
    txtCntry_->clear();
    for (const char* n : {"Label19", "Label22", "Label23"})
        setText(label(QString::fromLatin1(n)), QString());
    txtCall_->setText(call);
}

void InStateEntry::LookupCallPrefix()
{
    const PrefixLookupView v = zr::LookupCallPrefix(txtCall_->text(), txtCntry_->text(), owner_.prefixes,
                                                    owner_.prefs.OwnLatitude, owner_.prefs.OwnLongitude);
    // An absent value leaves the box as it is. The text goes in before the selection, since
    // showText leaves nothing selected, and the read-outs come last because changing this box can
    // write read-outs of its own.
    if (v.txtCntry)
        showText(txtCntry_, *v.txtCntry);
    if (v.selectCntry)
        txtCntry_->selectAll();
    showReadouts(v);
}

// An absent value keeps what the label shows, whereas a present but empty one clears it.
void InStateEntry::showReadouts(const PrefixLookupView& v)
{
    if (v.Label19)
        setText(label(QStringLiteral("Label19")), *v.Label19);
    if (v.Label22)
        setText(label(QStringLiteral("Label22")), *v.Label22);
    if (v.Label23)
        setText(label(QStringLiteral("Label23")), *v.Label23);
}

void InStateEntry::Label25_Change()
{
    if (QLabel* l = label(QStringLiteral("Label25")))
        owner_.keying.KeyingCounty = l->text().toUpper();
}

// A QLabel does not signal a change of its text, so the handler is called by hand. Setting Label25
// directly would leave the old county in KeyingCounty.
void InStateEntry::setOwnCountyLabel(const QString& county)
{
    setText(label(QStringLiteral("Label25")), county);
    Label25_Change();
}

// ---- state box ----

void InStateEntry::txtCntry_GotFocus()
{
    if (voiceLevel() == 2)
        BlindKeyPhone(QStringLiteral("SPC"));
    // The proposed state is selected, so the caret counts as 0: a Space accepts it and moves on,
    // while a typed letter replaces it.
    if (txtCntry_->text().isEmpty()) {
        txtCntry_->setText(owner_.prefs.PartyState);
        txtCntry_->selectAll();
    }
}

// The steps run in sequence on the same KeyAscii. One that uses up the key sets it to 0, and the
// later steps test for that so they do not handle the key twice or change a box that Mains has
// just emptied.
void InStateEntry::txtCntry_KeyPress(int& KeyAscii)
{
    if (KeyAscii == KeyDoubleQuote)
        KeyAscii = 0;
    if (KeyAscii == KeyEnter) {
        KeyAscii = 0;
        Mains();
    } else if (KeyAscii == KeySpace && caretOf(txtCntry_) == 0) {
        KeyAscii = 0;
        txtSec_->setFocus();
    }
    // The county box is filled before it gets the focus, so its focus handling already sees the
    // result.
    if (KeyAscii >= '0' && KeyAscii <= '9') {
        // The digit counts as a Space in the county box, which gets the focus;
        // the key itself is typed in neither box.
        const TypeAheadResult r = inStateCountyKey(owner_.counties, KeyAscii, boxText(txtSec_));
        applyBox(txtSec_, r.box);
        KeyAscii = 0;
        txtSec_->setFocus();
    }
    // A key at the very start, or over a selection that begins there, replaces the whole text
    // instead of being inserted before it.
    if (KeyAscii != 0 && KeyAscii != KeySpace && caretOf(txtCntry_) == 0)
        txtCntry_->clear();
    // The first two characters become capitals, so a typed "oh" reads "OH".
    if (KeyAscii != 0 && (txtCntry_->text().isEmpty() || caretOf(txtCntry_) < 2))
        UpperCaseKey(KeyAscii);
    // A third character means a name is being typed, not a two-letter code: with "GE" in the box
    // it becomes "Ge" before the key is handled.
    if (KeyAscii != 0 && KeyAscii != KeySpace && caretOf(txtCntry_) == 2) {
        const QString t = txtCntry_->text();
        txtCntry_->setText(t.left(1) + t.right(1).toLower());
        txtCntry_->setCursorPosition(2);
    }
    // The type-ahead needs two characters already in the box. On a match its result includes the
    // typed key, so KeyAscii is dropped to keep the box from inserting it a second time. The
    // read-outs follow the text, because the change handling may write them too.
    if (txtCntry_->text().size() > 1 && KeyAscii != 0) {
        const TypeAheadResult r = CountryTypeAhead(owner_.prefixes, KeyAscii, boxText(txtCntry_));
        if (r.row > 0) {
            applyBox(txtCntry_, r.box);
            KeyAscii = 0;
            const PrefixLookupView v = countryReadouts(owner_.prefixes, r.row, owner_.prefs.OwnLatitude,
                                                       owner_.prefs.OwnLongitude);
            setText(label(QStringLiteral("Label19")), owner_.prefixes.PrefixContinent[size_t(r.row)]);
            if (v.Label22)
                setText(label(QStringLiteral("Label22")), *v.Label22);
            if (v.Label23)
                setText(label(QStringLiteral("Label23")), *v.Label23);
        }
        // A Space the type-ahead could use was consumed above and stays part of the name; any
        // other ends the country and moves on.
        if (KeyAscii == KeySpace) {
            KeyAscii = 0;
            txtSec_->setFocus();
        }
    }
}

void InStateEntry::txtCntry_Change()
{
    if (dropPastedQuotes(txtCntry_))
        return;
    const QString text = txtCntry_->text();
    if (QLabel* h = window_->lblStation(4))
        h->setEnabled(same(text, owner_.prefs.PartyState));
    // Two characters are looked up as a state; longer texts get their read-outs from the prefix
    // lookup or the type-ahead.
    if (text.size() == 2)
        showReadouts(stateReadouts(text, owner_.states, owner_.prefs.OwnLatitude, owner_.prefs.OwnLongitude));
    QLabel* isNew = label(QStringLiteral("Label3"));
    if (!isNew)
        return;
    bool show = false;
    // Label3 shows for a name of more than two characters that is neither on the skip list nor in
    // BandDx for the current band. "Germany" shows it until BandDx holds it for that band;
    // "Hawaii" and "OH" do not. A band without an index cannot match, so the mark stays on.
    if (text.size() > 2) {
        show = true;
        for (const QString& skip : {NotFound, QStringLiteral("Hawaii"), QStringLiteral("Alaska"),
                                    QStringLiteral("Canada"), QStringLiteral("USA")})
            if (same(text, skip))
                show = false;
        if (show) {
            const int band = dxBandIndex(owner_.prefs.CurrentBand);
            if (band >= 0 && window_->figures().figures.BandDx.contains(band, text))
                show = false;
        }
    }
    isNew->setVisible(show);
}

// ---- county box ----

void InStateEntry::txtSec_GotFocus()
{
    QLabel* heading = window_->lblStation(4);
    // The county applies to PartyState alone. For any other state the focus goes straight on to
    // the call box, so a Space in the state box ends up there.
    if (!same(txtCntry_->text(), owner_.prefs.PartyState)) {
        txtCall_->setFocus();
        if (heading)
            heading->setEnabled(false);
    } else if (heading) {
        heading->setEnabled(true);
    }
    if (voiceLevel() == 2)
        BlindKeyPhone(QStringLiteral("County"));
}

// The keys "!" to "9" count as a Space here.
void InStateEntry::txtSec_KeyPress(int& KeyAscii) { countyBoxKey(KeyAscii, true); }

// ---- duplicate rules ----

void InStateEntry::duplicateFound() { HoldAfterDupe(); }

void InStateEntry::HoldAfterDupe()
{
    // The window is not frozen: it keeps repainting (the duplicate's message
    // and the emptied boxes show at once) while the keys typed wait.
    keyHold_->start();
}

// Contacts from outside are taken in first so that the rules run on the complete log. DupeFlag is
// cleared before the outcome is applied, because judgeRestAfterRefusal reads what that step leaves
// in it and would otherwise act on an old duplicate.
void InStateEntry::CheckPreviousContacts()
{
    takeInOtherContacts();
    DupeFlag = 0;
    EntryBoxes b = readBoxes();
    const DupeOutcome out = instate::CheckPreviousContacts(owner_.log, dupeContext(), b);
    applyOutcome(out, b);
    judgeRestAfterRefusal(out);
}

void InStateEntry::judgeRestAfterRefusal(const DupeOutcome& out)
{
    // Refused as the operator left the call box or pressed Enter: what is
    // typed on into the emptied call box is judged against what that contact
    // was logged with. (The re-log leaves the box itself.)
    if (DupeFlag != 1 || RelogIndex != 0 || out.record <= 0)
        return;
    const LogRecord& refused = owner_.log.rec[size_t(out.record)];
    // The refused contact's state, its county and the county's short form are what the typed-on
    // keys are compared with. They are passed along with the time of the key that caused the
    // refusal, so that keys can be placed before or after it.
    refusedRest_.start(lastKeyTypedMs(), {refused.LogSpc, refused.LogCounty,
                                          ShortCountyForCw(owner_.counties, refused.LogCounty)});
    // Each key offered to the gate is judged by refusedRest_, which may also supply a new call
    // text. The verdict says whether to drop the key and whether the judging is over.
    keyHold_->setGate([this](const QKeyEvent& key, std::int64_t typedMs) {
        const QString text = key.text();
        const RefusedContactRest::Step step =
            refusedRest_.next(restKeyOf(key), text.isEmpty() ? QChar() : text.at(0), typedMs,
                              window_->focusWidget() == txtCall_, txtCall_->text());
        if (step.callText)
            replaceCallText(*step.callText);
        return KeyHold::Verdict{step.drop, !refusedRest_.open()};
    });
}

// Does for Mains what CheckPreviousContacts does on leaving the call box, with the rule set for
// logging. It can empty the boxes, so its caller must not count on their texts afterwards.
void InStateEntry::DupCheck()
{
    takeInOtherContacts();
    DupeFlag = 0;
    EntryBoxes b = readBoxes();
    const DupeOutcome out = instate::DupCheck(owner_.log, dupeContext(), b);
    applyOutcome(out, b);
    judgeRestAfterRefusal(out);
}

// ---- logging ----

void InStateEntry::CheckRequiredFields()
{
    // The tests are independent, not alternatives: when several fail, the last one's message and
    // cursor position remain. With all three fields missing the operator ends at "Need Country!"
    // in the state box.
    MissingFieldFlag = 0;
    if (same(txtCntry_->text(), owner_.prefs.PartyState) && txtSec_->text().isEmpty())
        missingField(QStringLiteral("Need County!"), txtSec_);
    if (txtCall_->text().size() < 3)
        missingField(QStringLiteral("Need Call Sign!"), txtCall_);
    // A prefix that was not found names no country either.
    if (txtCntry_->text().isEmpty() || txtCntry_->text() == NotFound)
        missingField(QStringLiteral("Need Country!"), txtCntry_);
}

void InStateEntry::CheckSection()
{
    // Starts out as bad and is cleared only by a hit in the section table. A valid section also
    // fills an empty continent read-out with "NA".
    BadSectionFlag = 1;
    if (sectionRowOf(txtCntry_->text()) > 0) {
        BadSectionFlag = 0;
        QLabel* continent = label(QStringLiteral("Label19"));
        if (continent && continent->text().isEmpty())
            continent->setText(QStringLiteral("NA"));
        return;
    }
    beep();
    setStatus(QStringLiteral("Invald Section!"));
    txtCntry_->setFocus();
}

// The order matters: the county is dropped or completed before the duplicate check reads it, and
// the record is built only after every check has set its flag. An invalid date or time leaves at
// once, without endAttempt, so the entry stays for correction.
void InStateEntry::Mains()
{
    QString date, time;
    if (!contactDateTime(date, time))
        return;
    // A county left over from an earlier state must not reach the checks or the record.
    if (!same(txtCntry_->text(), owner_.prefs.PartyState))
        txtSec_->clear();
    // The first attempt starts the operating-time clock, even if that attempt is refused
    // afterwards.
    if (!timeOnRunning())
        window_->figures().cmdLogOn_Click();
    CheckRequiredFields();
    // CheckSection runs for two-character texts only, so without this reset a refusal from an
    // earlier attempt would block a full country name.
    BadSectionFlag = 0;
    if (txtCntry_->text().size() == 2)
        CheckSection();
    const QString full = CountyNameFromAbbrev(owner_.counties, txtSec_->text());
    if (!full.isEmpty())
        showText(txtSec_, full);
    DupCheck();
    BadCountyFlag = 0;
    // The county is empty for other states and after a duplicate has emptied the boxes; testing it
    // then would report a bad county without cause.
    if (!txtSec_->text().isEmpty())
        CheckCounty();

    bool logged = false;
    LogRecord r;
    if (MissingFieldFlag == 0 && DupeFlag == 0 && BadSectionFlag == 0 && BadCountyFlag == 0) {
        // The copy keeps the first record's date, time, band and frequency, so the date and time
        // fetched above are not used.
        if (relogSource_) {
            // The contact just logged, again, with the county sent changed.
            r = *relogSource_;
            r.LogCountySent = owner_.prefs.OwnCounty;
        } else {
            r.LogCall = txtCall_->text();
            r.LogSpc = txtCntry_->text();
            r.LogCounty = txtSec_->text();
            r.LogCountySent = owner_.prefs.OwnCounty;
            r.LogDate = date;
            r.LogTime = time;
            r.LogMode = owner_.prefs.CurrentMode;
            r.LogBand = owner_.prefs.CurrentBand;
            r.LogFreq = owner_.RigFrequencyText;
        }
        // A refusal here (the log full) is shown and heard by the append
        // step itself; the boxes are emptied as after any refusal.
        logged = logRecord(r) == Append::Logged;
    }
    // DupeFlag is left out on purpose of the condition: a duplicate ends the entry, whereas a
    // field that can be corrected keeps it.
    endAttempt(BadSectionFlag == 0 && MissingFieldFlag == 0 && BadCountyFlag == 0);

    // RelogIndex is nonzero while the further counties are logged, so the nested Mains calls do
    // not start the list over again.
    if (logged && owner_.prefs.IsRover == 1 && RelogIndex == 0 && roverDialog()->count() > 1)
        RelogForOtherCounties(r);
}

// With A, B and C in the list and the contact just logged from A, the loop logs it again from B
// and then from C, and the own county ends up as A. The caller has made sure that the list holds
// more than one entry.
void InStateEntry::RelogForOtherCounties(const LogRecord& logged)
{
    frmCountyChangeRover* rover = roverDialog();
    // Whatever happens below, the own county is the list's first again.
    struct Restore {
        InStateEntry* self;
        frmCountyChangeRover* rover;
        ~Restore()
        {
            self->owner_.prefs.OwnCounty = rover->item(0);
            self->setOwnCountyLabel(rover->item(0));
            self->RelogIndex = 0;
            self->relogSource_.reset();
        }
    } restore{this, rover};
    const int n = rover->count();
    for (int i = 1; i < n; ++i) {
        RelogIndex = i;
        // Mains copies this into the record's LogCountySent, so it has to be set before the call.
        owner_.prefs.OwnCounty = rover->item(i);
        setOwnCountyLabel(rover->item(i));
        // The contact goes back into the boxes as it was logged. The call box
        // being left checks the earlier contacts first: a duplicate found
        // there is reported and emptied the boxes, and is not logged.
        DupeFlag = 0;
        mnuRecall_Click();
        if (DupeFlag != 0)
            continue;
        // Mains runs its checks on the boxes and not on relogSource_, so they must hold the
        // contact again.
        showText(txtCntry_, logged.LogSpc);
        showText(txtSec_, logged.LogCounty);
        // Set for this one call only; left in place it would make the next contact a copy of this
        // one.
        relogSource_ = logged;
        Mains();
        relogSource_.reset();
    }
}

// Created on first use and then kept, so the county list the operator edits is the same one the
// re-logging reads.
frmCountyChangeRover* InStateEntry::roverDialog()
{
    if (!rover_) {
        rover_ = new frmCountyChangeRover(owner_, window_);
        rover_->setObjectName(QStringLiteral("frmCountyChangeRover"));
    }
    return rover_;
}

void InStateEntry::mnuChangeCounty_Click()
{
    // Made on the heap and watched: the program ending while it is open may
    // take it down with its parent.
    QPointer<frmCountyChange> dialog = new frmCountyChange(owner_, [this] { return roverDialog(); }, window_);
    dialog->setObjectName(QStringLiteral("frmCountyChange"));
    dialog->exec();
    delete dialog;
    // Preferences are saved however the dialog was closed, and the label then follows whatever own
    // county they now hold.
    SavePreferences(owner_);
    setOwnCountyLabel(owner_.prefs.OwnCounty);
}

} // namespace zr
