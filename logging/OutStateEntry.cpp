/*
 * Takes a contact from typed keys to the appended record. Keys and focus changes arrive through
 * the three box overrides, which pass them to the handler of the box concerned, while text changes
 * come by signal. Leaving the call box runs the advisory DupCheck2; Mains runs the checks that
 * decide, and appends only when the missing-field, duplicate and county flags are all 0.
 */
#include "logging/OutStateEntry.h"

#include "app/Owner.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logstore/RefTables.h"
#include "ui/KeyFilters.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace zr {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

OutStateEntry::OutStateEntry(Owner& owner, LoggingWindow* window)
    : EntryCommon(owner, window), txtRSTS_(box(QStringLiteral("txtRSTS"))), txtRSTR_(box(QStringLiteral("txtRSTR")))
{
    for (QLineEdit* b : {txtCall_, txtSec_})
        watchBox(b);
    connect(txtCall_, &QLineEdit::textChanged, this, &OutStateEntry::txtCall_Change);
    connect(txtSec_, &QLineEdit::textChanged, this, &OutStateEntry::txtSec_Change);
    // Either report box may be absent, and the record then carries an empty report. The received
    // report needs no signal here; Mains reads it when it builds the record.
    if (txtRSTS_)
        connect(txtRSTS_, &QLineEdit::textChanged, this, &OutStateEntry::txtRSTS_Change);
}

// ---- key and focus dispatch ----

void OutStateEntry::boxKeyPress(QLineEdit* b, int& KeyAscii)
{
    if (b == txtCall_)
        txtCall_KeyPress(KeyAscii);
    else if (b == txtSec_)
        txtSec_KeyPress(KeyAscii);
}

void OutStateEntry::boxGotFocus(QLineEdit* b)
{
    if (b == txtCall_)
        txtCall_GotFocus();
    else if (b == txtSec_)
        txtSec_GotFocus();
}

void OutStateEntry::boxLostFocus(QLineEdit* b)
{
    if (b == txtCall_)
        txtCall_LostFocus();
}

// ---- call box ----

void OutStateEntry::txtCall_KeyPress(int& KeyAscii)
{
    sizePartialListFont();
    if (KeyAscii == KeyDoubleQuote)
        KeyAscii = 0;
    // The size is that of the text before this key is entered, so the first three characters of a
    // call clear the old status. Enter, or a stopped operating clock, skips this clearing.
    if (txtCall_->text().size() < 3 && KeyAscii != KeyEnter && timeOnRunning())
        setStatus(QStringLiteral(" "));
    remindTimeOn();
    callBoxAction(KeyAscii, txtSec_);
}

void OutStateEntry::txtCall_Change()
{
    if (dropPastedQuotes(txtCall_))
        return;
    owner_.keying.KeyingCall = txtCall_->text();
}

void OutStateEntry::txtCall_GotFocus() { callBoxGotFocus(); }

void OutStateEntry::txtCall_LostFocus()
{
    if (!txtCall_->text().isEmpty())
        DupCheck2();
}

// ---- county box ----

// Space hands the focus on as in the in-state county box; every other key,
// digits and signs included, is typed and completes the county.
void OutStateEntry::txtSec_KeyPress(int& KeyAscii) { countyBoxKey(KeyAscii, false); }

void OutStateEntry::txtSec_Change()
{
    if (dropPastedQuotes(txtSec_))
        return;
    QLabel* mark = label(QStringLiteral("lblNew"));
    if (!mark)
        return;
    const QString text = txtSec_->text();
    // The mark needs at least two characters and no equal entry in List2, case ignored. Whole
    // texts are compared, so "Ad" still counts as new when the list holds "ADAMS".
    bool show = text.size() >= 2;
    if (show)
        if (auto* worked = window_->control<QListWidget>(QStringLiteral("List2")))
            for (int i = 0; i < worked->count() && show; ++i)
                if (same(worked->item(i)->text(), text))
                    show = false;
    mark->setVisible(show);
}

void OutStateEntry::txtSec_GotFocus()
{
    if (voiceLevel() == 2)
        BlindKeyPhone(QStringLiteral("County"));
}

void OutStateEntry::txtRSTS_Change() { owner_.keying.KeyingRstSent = txtRSTS_->text(); }

// ---- duplicate rules ----

void OutStateEntry::DupCheck2()
{
    takeInOtherContacts();
    EntryBoxes b = readBoxes();
    const DupeOutcome out = outofstate::DupCheck2(owner_.log, dupeContext(), b);
    applyOutcome(out, b);
}

void OutStateEntry::DupCheck()
{
    takeInOtherContacts();
    // Cleared before the full rule runs, so a flag left from an earlier contact cannot block this
    // one.
    DupeFlag = 0;
    EntryBoxes b = readBoxes();
    const DupeOutcome out = outofstate::DupCheck(owner_.log, dupeContext(), b);
    applyOutcome(out, b);
}

// ---- logging ----

void OutStateEntry::CheckRequiredFields()
{
    // Both tests run even when the first fails, so with both boxes lacking, the call is reported
    // last. A call of two characters counts as missing.
    MissingFieldFlag = 0;
    if (txtSec_->text().isEmpty())
        missingField(QStringLiteral("Need County!"), txtSec_);
    if (txtCall_->text().size() < 3)
        missingField(QStringLiteral("Need Call Sign!"), txtCall_);
}

void OutStateEntry::Mains()
{
    QString date, time;
    // Without a date and time the attempt ends before the clock is started, a flag is reset or
    // endAttempt is called.
    if (!contactDateTime(date, time))
        return;
    if (!timeOnRunning())
        window_->figures().cmdLogOn_Click();
    CheckRequiredFields();
    // An abbreviation is replaced in the box before the county and duplicate checks, and the
    // record takes the box's text. When no name is found, the text stays as typed.
    const QString full = CountyNameFromAbbrev(owner_.counties, txtSec_->text());
    if (!full.isEmpty())
        showText(txtSec_, full);
    BadCountyFlag = 0;
    // An empty county is already reported as missing, so it leaves BadCountyFlag at 0.
    if (!txtSec_->text().isEmpty())
        CheckCounty();
    DupCheck();

    if (MissingFieldFlag == 0 && DupeFlag == 0 && BadCountyFlag == 0) {
        LogRecord r;
        r.LogCall = txtCall_->text();
        r.LogRstSent = txtRSTS_ ? txtRSTS_->text() : QString();
        r.LogRstRcvd = txtRSTR_ ? txtRSTR_->text() : QString();
        r.LogCounty = txtSec_->text();
        r.LogDate = date;
        r.LogTime = time;
        r.LogMode = owner_.prefs.CurrentMode;
        r.LogBand = owner_.prefs.CurrentBand;
        r.LogFreq = owner_.RigFrequencyText;
        // A refusal here (the log full) is shown and heard by the append
        // step itself; the boxes are emptied as after any refusal.
        logRecord(r);
    }
    // A duplicate passes true just as a logged contact does; a missing field or a bad county
    // passes false.
    endAttempt(MissingFieldFlag == 0 && BadCountyFlag == 0);
}

} // namespace zr
