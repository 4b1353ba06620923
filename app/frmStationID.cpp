#include "app/frmStationID.h"
#include "ui_frmStationID.h"

#include "app/Owner.h"
#include "app/StationIdRules.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "logging/LoggingWindow.h"
#include "logstore/Preferences.h"
#include "logstore/RefTables.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeForm.h"
#include "ui/TypeAhead.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QValidator>

namespace {

// Keeps double quotes out of a box, whether typed or pasted: the settings
// files hold texts between double quotes and cannot carry one inside. An
// apostrophe is an ordinary character there ("O'Brien") and stays.
class NoQuotesValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        pos -= int(input.left(pos).count(QLatin1Char('"')));
        input.remove(QLatin1Char('"'));
        return Acceptable;
    }
};

// The character code of a key press as the box's key filters see it: Enter
// 13, Backspace 8, Tab 9, a printable character its code; 0 for keys that
// type nothing (arrows, function keys) and for shortcuts.
int keyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    // Delete arrives with the text DEL (127) on some platforms; it types nothing.
    const QString t = e->text();
    return t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127
               ? t.at(0).unicode()
               : 0;
}

} // namespace

frmStationID::frmStationID(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::frmStationID>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmStationID"));

    for (QLineEdit* box : {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5, ui->Text6,
                           ui->Text7, ui->Text8, ui->Text9, ui->Text10, ui->Text11, ui->Text12}) {
        box->setValidator(new NoQuotesValidator(box));
        box->installEventFilter(this);
    }

    connect(ui->Command1, &QPushButton::clicked, this, &frmStationID::Command1_Click);
    connect(ui->Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option1_Click();
    });
    connect(ui->Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option2_Click();
    });

    Form_Load();
}

frmStationID::~frmStationID() = default;

// ---------------------------------------------------------------------------
// Key filters

void frmStationID::Cap3(int& KeyAscii)
{
    if (KeyAscii == 9)
        return;
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 'a' - 'A';
}

void frmStationID::NumBerr(int& KeyAscii)
{
    if (KeyAscii == 8)
        return;
    if (KeyAscii < 45 || KeyAscii > 57)
        KeyAscii = 0;
}

bool frmStationID::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::FocusOut && box == ui->Text6) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text6_LostFocus();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;

    // Tab moves the focus before any box sees it.
    const int original = keyAsciiOf(static_cast<QKeyEvent*>(event));
    if (original == 0 || original == 9)
        return false;

    if (box == ui->Text2)
        return Text2_KeyPress(original);

    int key = original;
    if (key == 13) {
        // Enter in any box but the country box presses "Done".
        Command1_Click();
        return true;
    }
    if (box == ui->Text1 || box == ui->Text5 || box == ui->Text7 || box == ui->Text9)
        Cap3(key);
    else if (box == ui->Text8)
        zr::UpperCaseKey(key);
    else if (box == ui->Text6 || box == ui->Text3 || box == ui->Text4)
        NumBerr(key);

    if (key == original)
        return false;
    if (key != 0)
        box->insert(QString(QChar(key)));
    return true;
}

void frmStationID::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the setup window; only "Done" leaves it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Country box: a key at the start of the box is upper-cased; then the text
// before the caret plus the key is completed from the prefix table's
// countries, the completion selected so that the next key replaces it, and
// the country's position and continent fill their boxes.
bool frmStationID::Text2_KeyPress(int KeyAscii)
{
    QLineEdit* box = ui->Text2;
    if (KeyAscii == 13)
        return true;   // Enter belongs to the type-ahead and does not press "Done"

    const zr::BoxText before{box->text(),
                             box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(),
                             int(box->selectedText().size())};
    const zr::TypeAheadResult r = zr::setupCountryKey(owner_.prefixes, KeyAscii, before);
    if (r.row > 0) {
        box->setText(r.box.text);
        box->setCursorPosition(r.box.selStart + r.box.selLength);
        box->cursorBackward(true, r.box.selLength);
        ui->Text3->setText(zr::shortNumberText(owner_.prefixes.PrefixLongitude[r.row]));
        ui->Text4->setText(zr::shortNumberText(owner_.prefixes.PrefixLatitude[r.row]));
        ui->Text7->setText(owner_.prefixes.PrefixContinent[r.row]);
    }
    if (r.key == KeyAscii)
        return false;   // the box types the key itself
    if (r.key > 0)
        box->insert(QString(QChar(r.key)));
    return true;
}

// Leaving the UTC box needs a number in it.
void frmStationID::Text6_LostFocus()
{
    if (done_ || zr::isSetupBoxNumber(ui->Text6->text()))
        return;
    owner_.platform.beeper->beep();
    QTimer::singleShot(0, this, [this] {
        if (!done_)
            ui->Text6->setFocus(Qt::OtherFocusReason);
    });
}

// ---------------------------------------------------------------------------
// Options

void frmStationID::Option1_Click()
{
    ui->Frame3->setEnabled(true);
    ui->Option3->setEnabled(true);
    ui->Option4->setEnabled(true);
}

// An out-of-state station is never a rover.
void frmStationID::Option2_Click()
{
    ui->Option4->setChecked(false);
    ui->Option3->setChecked(true);
    ui->Frame3->setEnabled(false);
    ui->Option3->setEnabled(false);
    ui->Option4->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Load step. Each step that faults is reported and the next one still runs:
// a missing keyer settings file must not leave the station boxes empty, or
// "Done" would write the empty boxes over the preferences.

void frmStationID::reportLoadFault()
{
    owner_.platform.dialogs->unaskedMessage(this, QStringLiteral("Error opening file"),
                                            QStringLiteral("Error opeining file"), zr::MsgButtons::Ok);
}

void frmStationID::Form_Load()
{
    zr::ResizeForm(*this, owner_);

    if (!zr::LoadPreferences(owner_))
        reportLoadFault();
    zr::CheckUtcOffset(owner_);
    if (!zr::LoadPrefixTable(owner_))
        reportLoadFault();
    if (!zr::LoadStateRefTable(owner_))
        reportLoadFault();

    if (owner_.prefs.IsOutOfState != 0) {
        ui->Option2->setChecked(true);
        ui->Frame3->setEnabled(false);
        ui->Option3->setEnabled(false);
        ui->Option4->setEnabled(false);
    } else {
        ui->Option1->setChecked(true);
        ui->Frame3->setEnabled(true);
        ui->Option3->setEnabled(true);
        ui->Option4->setEnabled(true);
    }
    if (owner_.prefs.IsRover == 1)
        ui->Option4->setChecked(true);
    else
        ui->Option3->setChecked(true);

    // The keyers report their own faults.
    zr::LoadPhoneSettings(owner_);
    owner_.makeWorkDirCurrent();
    zr::LoadCwSettings(owner_);

    fillBoxes();
    // The call is offered for replacing: typed keys take its place, while an
    // arrow key, Home or End keeps it for editing.
    ui->Text1->selectAll();
}

void frmStationID::fillBoxes()
{
    const zr::Preferences& p = owner_.prefs;
    ui->Text1->setText(p.OwnCall);
    ui->Text5->setText(p.OwnSpc);
    ui->Text6->setText(zr::shortNumberText(p.UtcOffsetHours));
    ui->Text2->setText(p.OwnCountry);
    ui->Text3->setText(zr::shortNumberText(p.OwnLongitude));
    ui->Text4->setText(zr::shortNumberText(p.OwnLatitude));
    ui->Text7->setText(p.OwnContinent);
    ui->Text8->setText(p.OwnCounty);
    ui->Text9->setText(p.OwnArrlSection);
    ui->Text10->setText(p.OwnName);
    ui->Text11->setText(p.OwnCategory);
    ui->Text12->setText(p.OwnCity);
}

// ---------------------------------------------------------------------------
// "Done"

void frmStationID::Command1_Click()
{
    if (done_)
        return;

    for (QLineEdit* box : {ui->Text6, ui->Text3, ui->Text4})
        if (!zr::isSetupBoxNumber(box->text()))
            box->setText(QStringLiteral("0"));
    // An offset out of range is refused as a non-number is.
    if (!zr::isUtcOffset(*zr::setupBoxNumber(ui->Text6->text())))
        ui->Text6->setText(QStringLiteral("0"));

    zr::Preferences& p = owner_.prefs;
    p.PartyState = QStringLiteral("ZR");
    p.IsOutOfState = ui->Option1->isChecked() ? 0 : 1;
    p.IsRover = ui->Option4->isChecked() ? 1 : 0;
    p.OwnCall = ui->Text1->text();
    p.OwnSpc = ui->Text5->text();
    p.UtcOffsetHours = *zr::setupBoxNumber(ui->Text6->text());
    p.OwnCountry = ui->Text2->text();
    p.OwnLongitude = *zr::setupBoxNumber(ui->Text3->text());
    p.OwnLatitude = *zr::setupBoxNumber(ui->Text4->text());
    p.OwnContinent = ui->Text7->text();
    p.OwnCounty = ui->Text8->text();
    p.OwnArrlSection = ui->Text9->text();
    p.OwnName = ui->Text10->text();
    p.OwnCategory = ui->Text11->text();
    p.OwnCity = ui->Text12->text();

    zr::SavePreferences(owner_);

    const std::pair<const char*, QLineEdit*> keys[] = {
        {"OWN_CALL", ui->Text1},      {"OWN_SPC", ui->Text5},       {"OWN_UTC", ui->Text6},
        {"OWN_COUNTY", ui->Text8},    {"OWN_COUNTRY", ui->Text2},   {"OWN_LONGITUDE", ui->Text3},
        {"OWN_LATITUDE", ui->Text4},  {"OWN_CONTINENT", ui->Text7},
    };
    for (const auto& [key, box] : keys)
        owner_.sharedPrefs.SetSharedPreference(QString::fromLatin1(key), box->text(), 0);
    owner_.sharedPrefs.SetSharedPreference(QStringLiteral("OWN_ARRL_SECTION"), ui->Text9->text(), 1);

    // The logging window's load step runs inside its show and closes this
    // window; whatever it did, this window is destroyed only once control has
    // returned to the event loop, as the key or click that ran "Done" still
    // refers to it.
    done_ = true;
    const QPointer<frmStationID> self(this);
    if (p.IsOutOfState == 1)
        owner_.window<Outfrm>()->show();
    else
        owner_.window<Infrm>()->show();
    if (self) {
        hide();
        deleteLater();
    }
}
