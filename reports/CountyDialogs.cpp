#include "reports/CountyDialogs.h"

#include "app/Owner.h"
#include "ui/KeyFilters.h"
#include "ui/TypeAhead.h"
#include "ui_frmCountyChange.h"
#include "ui_frmCountyChangeRover.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

using namespace zr;

// Key presses of a dialog's county box: Enter runs the dialog's action, a
// double quote is dropped where the dialog drops it, every other character
// goes through the county completion (a Space at the start empties the box
// too). Getting the focus selects from the caret to the end.
class CountyBoxFilter : public QObject {
public:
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
                box_->setSelection(caret, box_->text().size() - caret);
            }, Qt::QueuedConnection);
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            const auto r = static_cast<QFocusEvent*>(event)->reason();
            if (onLeave_ && r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                onLeave_();
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            onEnter_();
            return true;
        }
        int k = ke->key() == Qt::Key_Backspace ? KeyBackspace : -1;
        const QString t = ke->text();
        if (k < 0 && t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() <= 255
            && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            k = t.at(0).unicode();
        if (k < 0)
            return false;
        if (dropQuote_ && k == KeyDoubleQuote)
            return true;
        BoxText b{box_->text(), box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition(),
                  int(box_->selectedText().size())};
        const TypeAheadResult r = CountyTypeAhead(owner_.counties, k, b, true);
        if (r.box.text != box_->text())
            box_->setText(r.box.text);
        if (r.box.selLength > 0)
            box_->setSelection(r.box.selStart, r.box.selLength);
        else if (r.box.text != b.text)
            box_->setCursorPosition(r.box.selStart);
        if (r.key == 0)
            return true;
        if (r.key == KeyBackspace)
            return false;
        box_->insert(QString(QChar(r.key)));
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

// The whole name of a county of the table, letter case ignored.
bool isCounty(const CountyTable& t, const QString& text)
{
    for (int i = 1; i <= t.CountyCount; ++i)
        if (t.CountyName[size_t(i)].compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Scales a dialog from the 640 x 480 design screen to the real one, centred;
// fonts at most one and a half times their design size.
void scaleDialog(QDialog* d)
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect scr = s->geometry();
    const double rx = scr.width() / 640.0, ry = scr.height() / 480.0;
    const double rf = std::min(1.5, rx);
    for (QWidget* w : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = w->geometry();
        w->setGeometry(int(g.x() * rx), int(g.y() * ry), int(g.width() * rx), int(g.height() * ry));
        QFont f = w->font();
        f.setPointSizeF(f.pointSizeF() * rf);
        w->setFont(f);
    }
    const QSize sz(int(d->width() * rx), int(d->height() * ry));
    d->setFixedSize(sz);
    d->move(scr.x() + (scr.width() - sz.width()) / 2, scr.y() + (scr.height() - sz.height()) / 2);
}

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
    ui_->Command1->setAutoDefault(false);
    ui_->cmdMultipleCounties->setAutoDefault(false);
    scaleDialog(this);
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
    BadCountyFlag = isCounty(owner_.counties, ui_->Text1->text()) ? 0 : 1;
    if (BadCountyFlag)
        showInvalid(ui_->Label2, ui_->Text1, owner_);
}

void frmCountyChange::Command1_Click()
{
    owner_.prefs.OwnCounty = ui_->Text1->text();
    SavePreferences(owner_);
    accept();   // hides; a modal run ends
}

void frmCountyChange::cmdMultipleCounties_Click()
{
    if (frmCountyChangeRover* r = rover_ ? rover_() : nullptr) {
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
    scaleDialog(this);
    ui_->Text1->setText(owner_.prefs.OwnCounty);
    ui_->Text1->setCursorPosition(0);
    filter_ = new CountyBoxFilter(owner_, ui_->Text1, false, [this] {
        ValidateRoverCounty();
        if (ui_->Label2->isHidden())
            AddRoverCounty();
    }, nullptr);
    connect(ui_->Command1, &QPushButton::clicked, this, &frmCountyChangeRover::Command1_Click);
    connect(ui_->List1, &QListWidget::currentRowChanged, this, &frmCountyChangeRover::List1_Click);
}

frmCountyChangeRover::~frmCountyChangeRover() = default;

QLineEdit* frmCountyChangeRover::text1() const { return ui_->Text1; }

int frmCountyChangeRover::count() const { return ui_->List1->count(); }

QString frmCountyChangeRover::item(int i) const
{
    const QListWidgetItem* it = ui_->List1->item(i);
    return it ? it->text() : QString();
}

void frmCountyChangeRover::ValidateRoverCounty()
{
    ui_->Label2->hide();
    BadCountyFlag = isCounty(owner_.counties, ui_->Text1->text()) ? 0 : 1;
    if (BadCountyFlag)
        showInvalid(ui_->Label2, ui_->Text1, owner_);
}

void frmCountyChangeRover::AddRoverCounty()
{
    const QString county = ui_->Text1->text();
    int at = 0;
    while (at < count() && item(at).compare(county, Qt::CaseInsensitive) <= 0)
        ++at;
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
        delete ui_->List1->takeItem(row);
        ui_->List1->setCurrentRow(-1);
    }
    ui_->Command1->setFocus();
}

void frmCountyChangeRover::Command1_Click()
{
    if (count() > 0 && countyChangeBox)
        countyChangeBox->setText(item(0));
    accept();   // hides without unloading: the list lives on
}
