#include "logging/OutStateEntry.h"

#include "app/Owner.h"
#include "keying/BlindFrm.h"
#include "logging/LiveFigures.h"
#include "logging/LoggingWindow.h"
#include "logging/WinColor.h"
#include "logstore/RefTables.h"
#include "ui/KeyFilters.h"
#include "ui/TypeAhead.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace zr {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int caretOf(const QLineEdit* b) { return b->hasSelectedText() ? b->selectionStart() : b->cursorPosition(); }

BoxText boxText(const QLineEdit* b) { return {b->text(), caretOf(b), int(b->selectedText().size())}; }

void applyBox(QLineEdit* b, const BoxText& t)
{
    if (b->text() != t.text)
        b->setText(t.text);
    if (t.selLength > 0)
        b->setSelection(t.selStart, t.selLength);
    else
        b->setCursorPosition(t.selStart);
}

} // namespace

OutStateEntry::OutStateEntry(Owner& owner, LoggingWindow* window)
    : EntryCommon(owner, window), txtCall_(box(QStringLiteral("txtCall"))), txtSec_(box(QStringLiteral("txtSec"))),
      txtRSTS_(box(QStringLiteral("txtRSTS"))), txtRSTR_(box(QStringLiteral("txtRSTR"))),
      txtCntry_(box(QStringLiteral("txtCntry")))
{
    for (QLineEdit* b : {txtCall_, txtSec_})
        watchBox(b);
    connect(txtCall_, &QLineEdit::textChanged, this, &OutStateEntry::txtCall_Change);
    connect(txtSec_, &QLineEdit::textChanged, this, &OutStateEntry::txtSec_Change);
    if (txtRSTS_)
        connect(txtRSTS_, &QLineEdit::textChanged, this, &OutStateEntry::txtRSTS_Change);
    if (auto* dup = window_->findChild<QPushButton*>(QStringLiteral("cmdDup")))
        connect(dup, &QPushButton::clicked, this, &OutStateEntry::cmdDup_Click);
    if (QAction* a = window_->menuItem(QStringLiteral("mnuRecall")))
        connect(a, &QAction::triggered, this, &OutStateEntry::mnuRecall_Click);
    if (QAction* a = window_->menuItem(QStringLiteral("mnuClear")))
        connect(a, &QAction::triggered, this, &OutStateEntry::ClearEntry);
}

bool OutStateEntry::timeOnRunning() const { return window_->figures().clock.TimeOnRunning; }

DupeContext OutStateEntry::dupeContext() const
{
    const QAction* list = window_->menuItem(QStringLiteral("mnuListPrevious"));
    return {owner_.prefs.CurrentBand, owner_.prefs.CurrentMode, owner_.prefs.OwnCounty, owner_.prefs.PartyState,
            list && list->isChecked()};
}

EntryBoxes OutStateEntry::readBoxes() const { return {txtCall_->text(), QString(), txtSec_->text(), false, false}; }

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
    if (txtCall_->text().size() < 3 && KeyAscii != KeyEnter && timeOnRunning())
        setStatus(QStringLiteral(" "));
    if (!timeOnRunning()) {
        setStatus(QStringLiteral("Click Log \"Time On\"!"));
        beep();
    }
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
        txtSec_->setFocus();
    }
    UpperCaseKey(KeyAscii);
    PartialDupCheck(KeyAscii, !keepStatus);
}

void OutStateEntry::txtCall_Change()
{
    if (dropPastedQuotes(txtCall_))
        return;
    owner_.keying.KeyingCall = txtCall_->text();
}

void OutStateEntry::txtCall_GotFocus()
{
    for (const char* n : {"cmdEdit", "cmdDelete"})
        if (QWidget* w = window_->findChild<QWidget*>(QString::fromLatin1(n)))
            w->hide();
    if (txtCall_->text().isEmpty())
        for (QLineEdit* b : {txtRSTS_, txtRSTR_})
            if (b)
                b->clear();
    if (voiceLevel() == 1 || voiceLevel() == 2)
        BlindKeyPhone(QStringLiteral("Call"));
    if (txtCall_->text().isEmpty()) {
        // Back from a listing of the earlier contacts with a call.
        auto* list = window_->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        const int rows = list ? list->topLevelItemCount() : 0;
        if (rows < owner_.log.LogCount && rows < 18)
            window_->figures().RefreshRecentContacts();
    }
}

void OutStateEntry::txtCall_LostFocus()
{
    if (!txtCall_->text().isEmpty())
        DupCheck2();
}

// ---- county box ----

void OutStateEntry::txtSec_KeyPress(int& KeyAscii)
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
    // Space hands the focus on as in the in-state county box; every other
    // key, digits and signs included, is typed and completes the county.
    const TypeAheadResult r = KeyAscii == KeySpace
                                  ? inStateCountyKey(owner_.counties, KeyAscii, boxText(txtSec_))
                                  : CountyTypeAhead(owner_.counties, KeyAscii, boxText(txtSec_), false);
    applyBox(txtSec_, r.box);
    KeyAscii = r.key;
    if (r.sendTab) {
        KeyAscii = 0;
        sendTab();
    }
}

void OutStateEntry::txtSec_Change()
{
    if (dropPastedQuotes(txtSec_))
        return;
    QLabel* mark = label(QStringLiteral("lblNew"));
    if (!mark)
        return;
    const QString text = txtSec_->text();
    bool show = text.size() >= 2;
    if (show)
        if (auto* worked = window_->findChild<QListWidget*>(QStringLiteral("List2")))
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

void OutStateEntry::PartialDupCheck(int KeyAscii, bool writeStatus)
{
    if (!writeStatus) {
        setDupeList(QString(), false);
        return;
    }
    setStatusBack(ColorTeal);
    setDupeList(QString(), false);
    const PartialDupes p = zr::PartialDupCheck(owner_.log, dupeContext(), KeyAscii, txtCall_->text(),
                                               window_->PartialDupesOn == 1, timeOnRunning(), false);
    if (KeyAscii > 45 && KeyAscii < 91 && window_->PartialDupesOn == 1)
        setDupeList(p.lblDupe, p.listShown);
    if (p.lblDialog)
        setStatus(*p.lblDialog);
    if (p.beep)
        beep();
}

void OutStateEntry::applyOutcome(const DupeOutcome& out, const EntryBoxes& b)
{
    auto* list = window_->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    if (out.listCleared && list)
        list->clear();
    if (list)
        for (const QStringList& row : out.listRows)
            list->addTopLevelItem(new QTreeWidgetItem(row));
    if (!out.entryCleared && b.txtSec != txtSec_->text()) {
        txtSec_->setText(b.txtSec);
        if (b.secSelected)
            txtSec_->selectAll();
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
            owner_.blindFrm()->waitForPrompt(BlindFrm::PromptWaitLimitMs);
    }
    if (out.DupeFlag == 1) {
        DupeFlag = 1;
        LastDupeTime = owner_.platform.clock->localNow();
    }
    if (out.entryCleared) {
        txtCall_->setFocus();
        clearBoxes();
    }
}

void OutStateEntry::clearBoxes()
{
    for (QLineEdit* b : {txtRSTS_, txtCntry_, txtCall_, txtRSTR_, txtSec_})
        if (b)
            b->clear();
    for (const char* n : {"Label19", "Label22", "Label23"})
        if (QLabel* l = label(QString::fromLatin1(n)))
            l->clear();
}

void OutStateEntry::DupCheck2()
{
    EntryBoxes b = readBoxes();
    const DupeOutcome out = outofstate::DupCheck2(owner_.log, dupeContext(), b);
    applyOutcome(out, b);
}

void OutStateEntry::DupCheck()
{
    DupeFlag = 0;
    EntryBoxes b = readBoxes();
    const DupeOutcome out = outofstate::DupCheck(owner_.log, dupeContext(), b);
    applyOutcome(out, b);
}

void OutStateEntry::cmdDup_Click() { togglePartialDupes(); }

void OutStateEntry::mnuRecall_Click()
{
    if (owner_.log.LogCount < 1)
        return;
    txtCall_->setText(owner_.log.rec[size_t(owner_.log.LogCount)].LogCall);
    txtSec_->setFocus();
    txtSec_->selectAll();
}

// ---- logging ----

void OutStateEntry::CheckRequiredFields()
{
    MissingFieldFlag = 0;
    auto fail = [this](const QString& text, QLineEdit* focus) {
        beep();
        setStatus(text);
        MissingFieldFlag = 1;
        focus->setFocus();
    };
    if (txtSec_->text().isEmpty())
        fail(QStringLiteral("Need County!"), txtSec_);
    if (txtCall_->text().size() < 3)
        fail(QStringLiteral("Need Call Sign!"), txtCall_);
}

void OutStateEntry::CheckCounty()
{
    BadCountyFlag = isCountyName(txtSec_->text()) ? 0 : 1;
    if (BadCountyFlag == 0)
        return;
    beep();
    setStatus(txtSec_->text() + QStringLiteral(" is not a valid county!"));
    txtSec_->setFocus();
}

void OutStateEntry::Mains()
{
    QString date, time;
    if (!contactDateTime(date, time))
        return;
    if (!timeOnRunning())
        window_->figures().cmdLogOn_Click();
    CheckRequiredFields();
    const QString full = CountyNameFromAbbrev(owner_.counties, txtSec_->text());
    if (!full.isEmpty())
        txtSec_->setText(full);
    BadCountyFlag = 0;
    if (!txtSec_->text().isEmpty())
        CheckCounty();
    DupCheck();

    bool kept = false;   // refused by the store: the contact stays in the boxes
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
        setStatusBack(ColorTeal);
        setStatus(QString());
        setDupeList(QString(), false);
        const Append a = appendAndCount(r);
        kept = a != Append::Logged;
        if (a == Append::WriteFailed)
            beep();
    }
    if (!kept && MissingFieldFlag == 0 && BadCountyFlag == 0) {
        clearBoxes();
        txtCall_->setFocus();
    }
    setDupeList(QString(), false);
    window_->figures().UpdateQsoRate();
    if (!kept)
        owner_.RigFrequencyText.clear();
}

} // namespace zr
