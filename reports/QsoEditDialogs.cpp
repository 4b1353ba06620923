/*
 * Runs the two contact-editing dialogs on one shared base class. Each variant builds its form and
 * passes the widgets to setUp, which fills the boxes from the record and hooks them up. Typed keys
 * then travel from eventFilter to boxKeyPress, and leaving a box leads to the check in boxLeft.
 * The log record stays untouched until cmdDone_Click has passed its own checks and writes all
 * boxes back at once. The second variant has no spc or countySent box, so the shared code tests
 * those pointers before using them.
 */
#include "reports/QsoEditDialogs.h"

#include "logstore/Station.h"
#include "reports/BoxKeys.h"
#include "ui/CaptionFit.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeForm.h"
#include "ui/TypeAhead.h"
#include "ui_EditNoRstNoPtsOut.h"
#include "ui_WIEditInfrm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace zr;

namespace {

const QString kInvalidTime = QStringLiteral("You have entered an invalid time format!");
const QString kInvalidTimeTitle = QStringLiteral("Invalid Time Format!");
const QString kInvalidDate = QStringLiteral("You have entered an invalid date format!");
const QString kInvalidDateTitle = QStringLiteral("Invalid Date Format!");

// Null is accepted because setUp also passes the marks that one of the variants does not have.
void setPointSize(QWidget* w, double points)
{
    if (!w)
        return;
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

} // namespace

// Only stores its arguments. The widgets do not exist yet, so the derived constructor must call
// setUp after its own setupUi.
QsoEditDialog::QsoEditDialog(Station& station, int record, bool inState, QWidget* parent)
    : QDialog(parent), station_(station), record_(record), inState_(inState)
{
}

QsoEditDialog::~QsoEditDialog() = default;

void QsoEditDialog::setUp(const QsoEditControls& c)
{
    c_ = c;
    // The design's sizes, then the screen's.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("lbl")))
            setPointSize(l, 9.75);
    // The title's name also starts with "lbl", so its size has to be set after the loop or the
    // loop would shrink it to 9.75.
    setPointSize(findChild<QLabel*>(QStringLiteral("lblEditTitle")), 12);
    for (QLabel* mark : {c_.dupeMark, c_.spcMark, c_.countyMark, c_.modeMark, c_.bandMark, c_.countySentMark})
        setPointSize(mark, 8.25);
    ResizeForm(*this, station_);
    fitCaptions(this);

    // Records count from 1. A number outside the log leaves the boxes as the form made them, and
    // cmdDone_Click repeats this test before it writes.
    if (record_ >= 1 && record_ <= station_.log.LogCount) {
        const EditFields f = editFieldsOf(station_.log.rec[size_t(record_)]);
        auto fill = [](QLineEdit* box, const QString& text) {
            if (box)
                box->setText(text);
        };
        fill(c_.call, f.call);
        fill(c_.rstSent, f.rstSent);
        fill(c_.spc, f.spc);
        fill(c_.rstRcvd, f.rstRcvd);
        fill(c_.county, f.county);
        fill(c_.date, f.date);
        fill(c_.time, f.time);
        fill(c_.mode, f.mode);
        fill(c_.band, f.band);
        fill(c_.countySent, f.countySent);
    }

    // This map is also the list of boxes that get the event filter. The two RST boxes are not in
    // it and so take keys without any of these rules. Optional boxes are added only when they
    // exist, which keeps null out of the keys.
    kinds_ = {{c_.call, EditBoxKind::Plain},  {c_.county, EditBoxKind::County},
              {c_.date, EditBoxKind::Date},   {c_.time, EditBoxKind::Time},
              {c_.mode, EditBoxKind::Plain},  {c_.band, EditBoxKind::Plain}};
    if (c_.spc)
        kinds_[c_.spc] = EditBoxKind::Country;
    if (c_.countySent)
        kinds_[c_.countySent] = EditBoxKind::County;
    for (auto [box, kind] : kinds_) {
        box->installEventFilter(this);
        // What reaches a box other than by a typed key obeys the same rules.
        connect(box, &QLineEdit::textEdited, this, [box = box, kind = kind] {
            const QString clean = cleanEditText(box->text(), kind);
            if (clean == box->text())
                return;
            // Cleaning can drop characters, so the caret is placed by cleaning just the text
            // before it: with six characters there and two dropped, it lands at 4. The setText
            // call does not emit textEdited, so this handler does not call itself.
            const int caretAfter = int(cleanEditText(box->text().left(box->cursorPosition()), kind).size());
            box->setText(clean);
            box->setCursorPosition(caretAfter);
        });
    }

    // A click on a button leaves the focus where it is: like Enter in a box,
    // it runs the button without the check of the box being typed in.
    for (QPushButton* b : {c_.done, c_.deleteDupe}) {
        // Keeps QDialog from making one of these buttons the default for Enter; what Enter does in
        // a box is decided in boxKeyPress.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }
    connect(c_.done, &QPushButton::clicked, this, &QsoEditDialog::cmdDone_Click);
    connect(c_.deleteDupe, &QPushButton::clicked, this, &QsoEditDialog::cmdDeleteDupe_Click);
    c_.call->setFocus();
}

void QsoEditDialog::Cap2(int& KeyAscii) { UpperCaseKey(KeyAscii); }

void QsoEditDialog::number(int& KeyAscii) { DigitsOnlyKey(KeyAscii); }

void QsoEditDialog::beep() { station_.platform.beeper->beep(); }

// The values are matched to EditFields by position, so their order must follow its members. A box
// the variant lacks gives an empty string.
EditFields QsoEditDialog::boxes() const
{
    auto text = [](const QLineEdit* box) { return box ? box->text() : QString(); };
    return {text(c_.call), text(c_.rstSent), text(c_.spc),  text(c_.rstRcvd), text(c_.county),
            text(c_.date), text(c_.time),    text(c_.mode), text(c_.band),    text(c_.countySent)};
}

// FocusOut arrives while setFocus is still running, so the flag is up when eventFilter sees it.
// Without it, sending the operator back to a bad box would start the check of the box just
// entered, and two bad boxes could pull the focus back and forth.
void QsoEditDialog::moveFocus(QLineEdit* box)
{
    movingFocus_ = true;
    box->setFocus();
    movingFocus_ = false;
}

bool QsoEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto kind = kinds_.find(box);
    // Something that is not a line edit casts to null, which is never a key of the map, so it ends
    // up here too.
    if (kind == kinds_.end())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control of the dialog checks the box, not a
        // message box or another window taking the focus; the check runs
        // once the focus change is over.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (!movingFocus_ && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(this, [this, box] {
                // The queued check may run after the dialog was closed or hidden; it must not beep
                // or open a message then.
                if (isVisible())
                    boxLeft(box);
            }, Qt::QueuedConnection);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    int key = typedKeyOf(static_cast<QKeyEvent*>(event));
    // A negative value is no typed character, so the line edit handles the key itself.
    if (key < 0)
        return false;
    boxKeyPress(box, kind->second, key);
    // The key is used up even when the rules refused it; passing it on would let the line edit
    // insert it a second time or despite the refusal.
    return true;
}

// The key rules run first and may change KeyAscii: true means "Done", and 0 means there is nothing
// left to insert. Otherwise the box's kind picks the completion; a box without one passes its key
// and text on unchanged, so all insertions go through typeCompleted.
void QsoEditDialog::boxKeyPress(QLineEdit* box, EditBoxKind kind, int& KeyAscii)
{
    if (editBoxKey(kind, KeyAscii)) {
        cmdDone_Click();
        return;
    }
    if (KeyAscii == 0)
        return;
    const BoxText now = boxTextOf(box);
    if (kind == EditBoxKind::County)
        typeCompleted(box, CountyTypeAhead(station_.counties, KeyAscii, now, false));
    else if (kind == EditBoxKind::Country)
        typeCompleted(box, editCountryKey(station_.prefixes, KeyAscii, now));
    else
        typeCompleted(box, TypeAheadResult{KeyAscii, now});
}

// ---- Checks ----

void QsoEditDialog::boxLeft(QLineEdit* box)
{
    // An empty county is accepted only in the in-state dialog, while the county sent must always
    // be a known one. The call and spc boxes have no check here; the spc code is judged by
    // cmdDone_Click.
    if (box == c_.county)
        countyCheck(box, c_.countyMark, inState_);
    else if (box == c_.countySent)
        countyCheck(box, c_.countySentMark, false);
    else if (box == c_.date || box == c_.time)
        dateTimeCheck(box);
    else if (box == c_.mode)
        modeCheck();
    else if (box == c_.band)
        bandCheck();
}

bool QsoEditDialog::countyCheck(QLineEdit* box, QLabel* mark, bool emptyAllowed)
{
    // The mark is hidden first, so a corrected value clears the earlier complaint.
    mark->hide();
    if ((emptyAllowed && box->text().isEmpty()) || isCountyName(station_.counties, box->text()))
        return true;
    beep();
    mark->show();
    moveFocus(box);
    return false;
}

// Unlike the band check, a bad mode also takes the operator back to the box.
void QsoEditDialog::modeCheck()
{
    const bool ok = isEditMode(c_.mode->text());
    c_.modeMark->setVisible(!ok);
    if (!ok) {
        beep();
        moveFocus(c_.mode);
    }
}

void QsoEditDialog::bandCheck()
{
    // Advisory: the higher bands of the in-state window stay storable.
    const bool ok = isEditBand(c_.band->text());
    c_.bandMark->setVisible(!ok);
    if (!ok)
        beep();
}

bool QsoEditDialog::dateTimeCheck(QLineEdit* box)
{
    const bool isTime = box == c_.time;
    if (isTime ? isLogTime(box->text()) : isLogDate(box->text()))
        return true;
    beep();
    // The message comes before the focus is moved, so the operator is in the faulty box once it
    // closes.
    station_.platform.dialogs->message(this, isTime ? kInvalidTime : kInvalidDate,
                                     isTime ? kInvalidTimeTitle : kInvalidDateTitle);
    moveFocus(box);
    return false;
}

// ---- Done and Delete Dupe ----

void QsoEditDialog::cmdDone_Click()
{
    // A short state or province code is a code: upper case, every time.
    if (c_.spc && c_.spc->text().size() < 3)
        c_.spc->setText(c_.spc->text().toUpper());
    // The time is checked first and a failure skips the date, so only one message appears per
    // attempt.
    if (!dateTimeCheck(c_.time) || !dateTimeCheck(c_.date))
        return;
    // The checks made on leaving a box are not repeated: Enter in a box runs
    // "Done" at once, so a record holding a value those checks refuse (a
    // county not in the table) can still be corrected and stored.
    const EditFields f = boxes();
    const int dupes = editDuplicates(station_.log, record_, f, inState_);
    c_.dupeMark->setVisible(dupes > 0);
    if (dupes > 0)
        c_.deleteDupe->show();
    // One beep for each duplicate found: three duplicates give three beeps.
    for (int i = 0; i < dupes; ++i)
        beep();

    bool codeOk = true;
    if (c_.spc) {
        // This runs even when duplicates were found, so one attempt can show both marks. Without
        // an spc box, codeOk simply stays true.
        codeOk = sectionCodePasses(f.spc);
        c_.spcMark->setVisible(!codeOk);
        if (!codeOk)
            beep();
    }

    if (dupes > 0 || !codeOk)
        return;
    if (record_ >= 1 && record_ <= station_.log.LogCount)
        writeEdit(station_.log.rec[size_t(record_)], f, inState_);
    accept();
}

void QsoEditDialog::cmdDeleteDupe_Click()
{
    // The dialog disappears before the callback runs, and a check still queued for a box is
    // dropped because the dialog is no longer visible. The callback may be unset, in which case
    // this only hides the dialog.
    hide();
    if (deleteContact)
        deleteContact();
}

// ---- The two variants ----

WIEditInfrm::WIEditInfrm(Station& station, int record, QWidget* parent)
    : QsoEditDialog(station, record, true, parent), ui_(std::make_unique<Ui::WIEditInfrm>())
{
    ui_->setupUi(this);
    // The widget names do not tell their role, so this list is what ties them to it: txtEditPre is
    // the spc box here but the county box in the other form.
    setUp({.call = ui_->txtEditCall,
           .county = ui_->txtEditSec,
           .spc = ui_->txtEditPre,
           .date = ui_->txtEditDate,
           .time = ui_->txtEditTime,
           .mode = ui_->txtEditBnd,
           .band = ui_->Text1,
           .countySent = ui_->Text3,
           .rstSent = ui_->txtEditNum,
           .rstRcvd = ui_->txtEditCk,
           .dupeMark = ui_->Label1,
           .spcMark = ui_->Label2,
           .countyMark = ui_->Label7,
           .modeMark = ui_->Label3,
           .bandMark = ui_->Label6,
           .countySentMark = ui_->Label9,
           .done = ui_->cmdDone,
           .deleteDupe = ui_->cmdDeleteDupe});
}

// Defined where the generated Ui class is complete, as unique_ptr needs in order to delete it.
WIEditInfrm::~WIEditInfrm() = default;

EditNoRstNoPtsOut::EditNoRstNoPtsOut(Station& station, int record, QWidget* parent)
    : QsoEditDialog(station, record, false, parent), ui_(std::make_unique<Ui::EditNoRstNoPtsOut>())
{
    ui_->setupUi(this);
    // Roles not listed here stay null, and the shared code takes that as "this dialog has no such
    // box".
    setUp({.call = ui_->txtEditCall,
           .county = ui_->txtEditPre,
           .date = ui_->txtEditDate,
           .time = ui_->txtEditTime,
           .mode = ui_->txtEditBnd,
           .band = ui_->Text1,
           .rstSent = ui_->txtEditNum,
           .rstRcvd = ui_->txtEditCk,
           .dupeMark = ui_->Label1,
           .countyMark = ui_->Label2,
           .modeMark = ui_->Label3,
           .bandMark = ui_->Label6,
           .done = ui_->cmdDone,
           .deleteDupe = ui_->cmdDeleteDupe});
}

EditNoRstNoPtsOut::~EditNoRstNoPtsOut() = default;
