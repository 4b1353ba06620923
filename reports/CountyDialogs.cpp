/*
 * Runs two county dialogs, one for the own county and one that builds a sorted list of counties.
 * In both, a CountyBoxFilter takes the text box's key presses, sends characters through the county
 * completion and calls back on Enter; in the first it also calls back when the focus leaves. The
 * first dialog's rover button runs the second modally and lends it its own text box. The second's
 * button copies its first entry there, and the first then saves the box's text as OwnCounty.
 */
#include "reports/CountyDialogs.h"

#include "app/Owner.h"
#include "reports/BoxKeys.h"
#include "reports/EditRules.h"
#include "reports/ReportScaling.h"
#include "ui/CaptionFit.h"
#include "ui/KeyFilters.h"
#include "ui/TypeAhead.h"
#include "ui_frmCountyChange.h"
#include "ui_frmCountyChangeRover.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using namespace zr;

// Key presses of a dialog's county box: Enter runs the dialog's action, a
// double quote is dropped where the dialog drops it, every other character
// goes through the county completion (a Space at the start empties the box
// too). Getting the focus selects from the caret to the end.
class CountyBoxFilter : public QObject {
public:
    // The box is the filter's parent and deletes it, so the dialogs never delete filter_. An empty
    // onLeave is allowed; onEnter is called without a test and must be set.
    CountyBoxFilter(Owner& owner, QLineEdit* box, bool dropQuote, std::function<void()> onEnter,
                    std::function<void()> onLeave)
        : QObject(box), owner_(owner), box_(box), dropQuote_(dropQuote), onEnter_(std::move(onEnter)),
          onLeave_(std::move(onLeave))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // After the box's own focus handling, which may move the caret.
            QMetaObject::invokeMethod(this, [this] {
                const int caret = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
                // With "Kent" and the caret at 0 the whole name is selected, so typing replaces
                // it; with the caret at 2 only "nt" is.
                box_->setSelection(caret, box_->text().size() - caret);
            }, Qt::QueuedConnection);
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto r = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup is not leaving the box; otherwise
            // either could set off the county check with its beep and grab for the focus.
            if (onLeave_ && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                onLeave_();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        int k = typedKeyOf(static_cast<QKeyEvent*>(event));
        if (k == KeyEnter) {
            onEnter_();
            return true;
        }
        // Arrows, Tab and the like go on to the box's own handling.
        if (k < 0)
            return false;
        if (k == 0 || (dropQuote_ && k == KeyDoubleQuote))
            return true;
        // typeCompleted has already put the character in the box, so the event must stop here or
        // it would be typed twice.
        typeCompleted(box_, CountyTypeAhead(owner_.counties, k, boxTextOf(box_), true));
        return true;
    }

private:
    Owner& owner_;
    QLineEdit* box_;
    bool dropQuote_;
    std::function<void()> onEnter_;
    std::function<void()> onLeave_;
};

namespace {

void showInvalid(QLabel* mark, QLineEdit* box, Owner& owner)
{
    owner.platform.beeper->beep();
    mark->show();
    box->setFocus();
}

} // namespace

// ---- County change ----

frmCountyChange::frmCountyChange(Owner& owner, std::function<frmCountyChangeRover*()> rover, QWidget* parent)
    : QDialog(parent), owner_(owner), rover_(std::move(rover)), ui_(std::make_unique<Ui::frmCountyChange>())
{
    ui_->setupUi(this);
    // QDialog would otherwise let Enter press an auto-default button while the focus is elsewhere
    // in the dialog.
    ui_->Command1->setAutoDefault(false);
    ui_->cmdMultipleCounties->setAutoDefault(false);
    scaleToScreen(this);
    // The rover button is two lines high: its caption takes both.
    wrapButtonCaption(ui_->cmdMultipleCounties);
    fitCaptions(this);
    ui_->Text1->setText(owner_.prefs.OwnCounty);
    ui_->Text1->setCursorPosition(0);
    ui_->Text1->setFocus();
    filter_ = new CountyBoxFilter(owner_, ui_->Text1, true, [this] { Command1_Click(); },
                                  [this] { Text1_LostFocus(); });
    connect(ui_->Command1, &QPushButton::clicked, this, &frmCountyChange::Command1_Click);
    connect(ui_->cmdMultipleCounties, &QPushButton::clicked, this,
            &frmCountyChange::cmdMultipleCounties_Click);
}

frmCountyChange::~frmCountyChange() = default;

QLineEdit* frmCountyChange::text1() const { return ui_->Text1; }

void frmCountyChange::Text1_LostFocus()
{
    ui_->Label2->hide();
    // 1 marks a name that isCountyName does not know, 0 a known one.
    BadCountyFlag = isCountyName(owner_.counties, ui_->Text1->text()) ? 0 : 1;
    if (BadCountyFlag)
        showInvalid(ui_->Label2, ui_->Text1, owner_);
}

void frmCountyChange::Command1_Click()
{
    // The preference must be set before SavePreferences, which gets only the owner.
    owner_.prefs.OwnCounty = ui_->Text1->text();
    SavePreferences(owner_);
    accept();   // hides; a modal run ends
}

void frmCountyChange::cmdMultipleCounties_Click()
{
    // Without a rover dialog the click goes straight on to saving the box's text.
    if (frmCountyChangeRover* r = rover_ ? rover_() : nullptr) {
        // Lent only for the modal run: with "Devon" and "Kent" listed, the rover's button puts
        // "Devon" in Text1, and Command1_Click below saves it. Cleared afterwards so the rover
        // dialog, which may live longer, keeps no pointer to this box.
        r->countyChangeBox = ui_->Text1;
        r->exec();
        r->countyChangeBox = nullptr;
    }
    Command1_Click();
}

// ---- Rover county line ----

frmCountyChangeRover::frmCountyChangeRover(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui_(std::make_unique<Ui::frmCountyChangeRover>())
{
    ui_->setupUi(this);
    ui_->Command1->setAutoDefault(false);
    scaleToScreen(this);
    fitCaptions(this);
    ui_->Text1->setText(owner_.prefs.OwnCounty);
    ui_->Text1->setCursorPosition(0);
    // Quotes are not dropped here, and leaving the box checks nothing.
    filter_ = new CountyBoxFilter(owner_, ui_->Text1, false, [this] {
        ValidateRoverCounty();
        // ValidateRoverCounty hides the mark first and shows it again only for an unknown county,
        // so a hidden mark means the name passed.
        if (ui_->Label2->isHidden())
            AddRoverCounty();
    }, nullptr);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmCountyChangeRover::Command1_Click);
    // Selecting an entry removes it; the list taking the focus (which makes
    // an entry current without selecting it) does not.
    connect(ui_->List1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> picked = ui_->List1->selectedItems();
        if (!picked.isEmpty())
            List1_Click(ui_->List1->row(picked.first()));
    });
}

frmCountyChangeRover::~frmCountyChangeRover() = default;

QLineEdit* frmCountyChangeRover::text1() const { return ui_->Text1; }

int frmCountyChangeRover::count() const { return ui_->List1->count(); }

QString frmCountyChangeRover::item(int i) const
{
    // A row out of range gives null, hence an empty string.
    const QListWidgetItem* it = ui_->List1->item(i);
    return it ? it->text() : QString();
}

void frmCountyChangeRover::ValidateRoverCounty()
{
    ui_->Label2->hide();
    BadCountyFlag = isCountyName(owner_.counties, ui_->Text1->text()) ? 0 : 1;
    if (BadCountyFlag)
        showInvalid(ui_->Label2, ui_->Text1, owner_);
}

void frmCountyChangeRover::AddRoverCounty()
{
    const QString county = ui_->Text1->text();
    int at = 0;
    // Finds the place that keeps the list sorted without regard to case: "essex" added to "Devon",
    // "Kent" goes in at 1. A repeated county is kept and lands after its equal.
    while (at < count() && item(at).compare(county, Qt::CaseInsensitive) <= 0)
        ++at;
    // A selection change reported from here would reach List1_Click and remove an entry.
    const QSignalBlocker quiet(ui_->List1);
    ui_->List1->insertItem(at, county);
    ui_->List1->setCurrentRow(-1);
    ui_->Text1->clear();
}

void frmCountyChangeRover::List1_Click(int row)
{
    if (row < 0)
        return;
    {
        const QSignalBlocker quiet(ui_->List1);
        // takeItem hands the item over to the caller, so it has to be deleted here. Signals are
        // blocked because losing the selected item changes the selection and could start a second
        // removal.
        delete ui_->List1->takeItem(row);
        ui_->List1->setCurrentRow(-1);
    }
    ui_->Command1->setFocus();
}

void frmCountyChangeRover::Command1_Click()
{
    // The first entry in sort order becomes the own county; with an empty list the lent box keeps
    // its text.
    if (count() > 0 && countyChangeBox)
        countyChangeBox->setText(item(0));
    accept();   // hides without unloading: the list lives on
}
