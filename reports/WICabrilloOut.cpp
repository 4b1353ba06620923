/*
 * Fills the submission window from the log, the preferences and the settings store, then turns its
 * boxes into the files for the sponsor. The constructor ends in Form_Load, which works out the
 * bonus amounts and restores the remembered boxes. Command4_Click repairs the bonus boxes, asks
 * for a target, gathers the values once through station() and form(), and writes the summary sheet
 * before the Cabrillo file; storeRemembered runs only after both writes succeed. The dupe sheet
 * takes a separate path that reads nothing from the boxes.
 */
#include "reports/WICabrilloOut.h"

#include "app/Owner.h"
#include "logging/LiveFigures.h"
#include "logging/LogWords.h"
#include "logging/LoggingWindow.h"
#include "logstore/DataFolders.h"
#include "logstore/SafeFile.h"
#include "reports/LogExports.h"
#include "reports/PrintedText.h"
#include "reports/Submission.h"
#include "ui/KeyFilters.h"
#include "ui/ResizeForm.h"
#include "ui_WICabrilloOut.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

using namespace zr;

namespace {

const QString kSettingsApp = QStringLiteral("Corvane_Software");
const QString kSettingsSection = QStringLiteral("Settings");

// The remembered boxes: settings key and shared XML key, in storing order.
struct Remembered {
    // A pointer to member, because the table is a compile-time constant and no form exists yet; it
    // is bound to the live form with ui_.get()->*box.
    QLineEdit* Ui::WICabrilloOut::*box;
    const char* settingsKey;
    const char* xmlKey;
};
// Order matters: storeRemembered passes a different flag for the last row, so a row added at the
// end takes over that role.
constexpr Remembered kRemembered[] = {
    {&Ui::WICabrilloOut::Text5, "UserAddressName", "OWN_ADDRESS_NAME"},
    {&Ui::WICabrilloOut::Text6, "UserAddressLine1", "OWN_ADDRESS_Line1"},
    {&Ui::WICabrilloOut::Text7, "UserAddressLine2", "OWN_ADDRESS_Line2"},
    {&Ui::WICabrilloOut::Text8, "UserEMail", "OWN_EMAIL"},
    {&Ui::WICabrilloOut::Text1, "UserClubName", "OWN_CLUB_NAME"},
};

// Typed letters a to z arrive in upper case.
class UpperCaseBox : public QObject {
public:
    // The box becomes the parent, so the filter is deleted with it and the bare new in the
    // window's constructor needs no other owner.
    explicit UpperCaseBox(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        const QString t = ke->text();
        // Keys without text, such as the arrows, and Ctrl or Alt combinations go through
        // untouched. Pasting with Ctrl+V therefore keeps the letter case of the pasted text.
        if (t.size() != 1 || (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        int k = t.at(0).unicode();
        UpperCaseKey(k);
        // UpperCaseKey changes k in place. An unchanged code means there is nothing to convert,
        // and the box handles the key itself.
        if (k == t.at(0).unicode())
            return false;
        // insert replaces a selection and works at the cursor, as typing does. Returning true then
        // swallows the key press; otherwise the lower-case letter would be entered as well.
        box_->insert(QString(QChar(k)));
        return true;
    }

private:
    QLineEdit* box_;
};

// The figures of the logging window of the run, or a count of the log when
// that window is not loaded.
ContestFigures runningFigures(Owner& owner)
{
    // The station's side picks the window to ask: a loaded Outfrm is passed over for an in-state
    // station, and a loaded Infrm for an out-of-state one. Either case then falls through to the
    // recount.
    const bool outOfState = owner.prefs.IsOutOfState == 1;
    if (outOfState && owner.isLoaded<Outfrm>())
        return owner.window<Outfrm>()->figures().figures;
    if (!outOfState && owner.isLoaded<Infrm>())
        return owner.window<Infrm>()->figures().figures;
    ContestFigures f;
    f.inState = !outOfState;
    f.recount(owner.log, owner.counties);
    return f;
}

const QString kWrittenText = QStringLiteral(
    "Attach this file to an e-mail addressed for contest submission.  If you wish to print this "
    "file, you can open it with Notepad or Wordpad to print.");

} // namespace

WICabrilloOut::WICabrilloOut(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui_(std::make_unique<Ui::WICabrilloOut>())
{
    ui_->setupUi(this);
    // Must follow setupUi, as findChildren sees only labels that already exist. Changing a copy of
    // each label's font keeps its family and weight.
    for (QLabel* l : findChildren<QLabel*>()) {
        QFont f = l->font();
        f.setPointSizeF(9.75);
        l->setFont(f);
    }
    ui_->Shape1->lower();
    new UpperCaseBox(ui_->Text1);
    connect(ui_->Command4, &QPushButton::clicked, this, &WICabrilloOut::Command4_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &WICabrilloOut::Command3_Click);
    connect(ui_->cmdWriteDupe, &QPushButton::clicked, this, &WICabrilloOut::cmdWriteDupe_Click);
    Form_Load();
}

WICabrilloOut::~WICabrilloOut() = default;

void WICabrilloOut::Form_Load()
{
    ResizeForm(*this, owner_);
    // Locks in the size that ResizeForm leaves, so it has to come after that call.
    setFixedSize(size());
    const ContestBonusData& bonus = contestBonusData();
    ui_->Label8->setText(QStringLiteral("Bonus Points for %1 and / or %2:")
                             .arg(bonus.counties[1], bonus.counties[0]));
    ui_->Label9->setText(QStringLiteral("Bonus Points for %1 and / or %2:")
                             .arg(bonus.stations[0], bonus.stations[1]));
    ui_->txtCntyMobile->setText(mobileBonus(owner_.log, owner_.prefs.IsRover == 1));
    ui_->txtCorD->setText(countyBonus(owner_.log, bonus));
    ui_->txtStations->setText(stationBonus(owner_.log, bonus));
    SettingsStore* settings = owner_.platform.settings;
    // With no settings store the boxes are set empty instead of keeping any text from the form's
    // design.
    for (const Remembered& r : kRemembered)
        (ui_.get()->*r.box)->setText(
            settings ? settings->get(kSettingsApp, kSettingsSection, QLatin1String(r.settingsKey))
                     : QString());
    // The soapbox is not among the remembered boxes and starts blank for each window.
    ui_->Text11->clear();
}

QString WICabrilloOut::selectedCategory() const
{
    const QStringList& captions = entryCategories();
    // Buttons are found by object name, OptClass_0 upward, one for each entry category. The result
    // is the button's own text, so that text is what reaches the files. A missing button is
    // skipped, and with none checked the first category stands in.
    for (int i = 0; i < captions.size(); ++i)
        if (auto* o = findChild<QRadioButton*>(QStringLiteral("OptClass_%1").arg(i)); o && o->isChecked())
            return o->text();
    return captions.first();
}

SubmissionStation WICabrilloOut::station() const
{
    const ContestFigures f = runningFigures(owner_);
    const Preferences& p = owner_.prefs;
    SubmissionStation st;
    // Copied as it stands: Command4_Click trims the preference before calling station(), which is
    // what keeps the field's rule that the call is trimmed.
    st.ownCall = p.OwnCall;
    st.arrlSection = p.OwnArrlSection;
    st.ownSpc = p.OwnSpc;
    st.ownCounty = p.OwnCounty;
    st.appVersion = owner_.AppVersion;
    st.inState = p.IsOutOfState != 1;
    st.isRover = p.IsRover == 1;
    st.countiesWorked = f.CountiesWorked.count();
    // DX adds one at most, however many countries were worked: 12 sections and three DX countries
    // give 13, 12 sections and no DX give 12.
    st.sectionsAndDx = f.SectionsWorkedCount + (f.DxCountries.count() > 0 ? 1 : 0);
    st.windowScore = f.score();
    return st;
}

SubmissionForm WICabrilloOut::form() const
{
    SubmissionForm fm;
    fm.name = ui_->Text5->text();
    fm.address1 = ui_->Text6->text();
    fm.address2 = ui_->Text7->text();
    fm.email = ui_->Text8->text();
    fm.club = ui_->Text1->text();
    fm.soapbox = ui_->Text11->text();
    fm.category = selectedCategory();
    fm.mobileBonus = ui_->txtCntyMobile->text();
    fm.countyBonus = ui_->txtCorD->text();
    fm.stationBonus = ui_->txtStations->text();
    return fm;
}

void WICabrilloOut::Command4_Click()
{
    Dialogs& dialogs = *owner_.platform.dialogs;
    // The claimed score adds these three texts as numbers, so one that does not read as a number
    // becomes "0" here. This happens before the save dialog, so the correction stays in the box
    // even if the user cancels.
    for (QLineEdit* box : {ui_->txtCntyMobile, ui_->txtCorD, ui_->txtStations})
        if (!readsAsNumber(box->text()))
            box->setText(QStringLiteral("0"));
    owner_.makeWorkDirCurrent();
    // Trims the shared preference itself, not a copy, so the rest of the program sees the trimmed
    // call too.
    owner_.prefs.OwnCall = owner_.prefs.OwnCall.trimmed();

    const QString proposed = FileSafeCall(owner_.prefs.OwnCall) + QStringLiteral(".log");
    const QString target = dialogs.saveFile(this, QString(), QDir(owner_.DataDir).filePath(proposed),
                                            QStringLiteral("LOG Files (*.log)"));
    // A file dialog may move the process's current folder, so the working folder is made current
    // again before the cancel check can return.
    owner_.makeWorkDirCurrent();
    if (target.isEmpty())
        return;

    auto fail = [this](const QString& path, const QString& error) {
        owner_.makeWorkDirCurrent();
        reportWriteFailure(owner_, path, error);
    };
    const QString sheetPath = summarySheetPath(target);
    // Both paths are checked before either is written, so a refusal leaves no file changed. The
    // sheet's path needs its own check because the user never chose it: picking ABC.log also
    // writes ABC.sum.
    for (const QString& path : {target, sheetPath})
        if (isWorkingLog(owner_, path)) {
            fail(path, WorkingLogRefused);
            return;
        }

    // Gathered once, so the summary sheet and the Cabrillo file carry the same figures.
    const SubmissionStation st = station();
    const SubmissionForm fm = form();
    const int year = owner_.platform.clock->localNow().date().year();
    // A failure here leaves the Cabrillo file untouched. If the second write fails instead, the
    // new summary sheet stays on disk without a matching Cabrillo file.
    if (const FileResult r = rewriteFile(sheetPath, summarySheet(owner_.log, st, fm, year)); !r) {
        fail(sheetPath, r.error);
        return;
    }
    if (const FileResult r = rewriteFile(target, cabrilloFile(owner_.log, owner_.counties, st, fm)); !r) {
        fail(target, r.error);
        return;
    }
    owner_.makeWorkDirCurrent();

    dialogs.message(this,
                    QStringLiteral("The file was successfully written to the directory:\r\n\r\n")
                        + QDir::toNativeSeparators(target) + QStringLiteral(".\r\n\r\n") + kWrittenText,
                    QStringLiteral("File Written Successfully."));
    dialogs.message(this,
                    QStringLiteral("Thanks for using this program.  I hope that you enjoyed it!  If "
                                   "so, please tell a friend!"),
                    QStringLiteral("  Thanks!"));
    ui_->Command3->setFocus();
    storeRemembered();
}

void WICabrilloOut::storeRemembered()
{
    // Without a settings store only this half is skipped; the shared preferences below are still
    // stored.
    if (SettingsStore* settings = owner_.platform.settings)
        for (const Remembered& r : kRemembered)
            settings->save(kSettingsApp, kSettingsSection, QLatin1String(r.settingsKey),
                           (ui_.get()->*r.box)->text().trimmed());
    const int last = int(std::size(kRemembered)) - 1;
    // The last argument is 1 only for the final row: with five rows, i runs from 0 to 4 and the
    // calls pass 0, 0, 0, 0, 1.
    for (int i = 0; i <= last; ++i)
        owner_.sharedPrefs.SetSharedPreference(QLatin1String(kRemembered[i].xmlKey),
                                               (ui_.get()->*kRemembered[i].box)->text().trimmed(),
                                               i == last ? 1 : 0);
}

void WICabrilloOut::Command3_Click()
{
    accept();
}

void WICabrilloOut::cmdWriteDupe_Click()
{
    owner_.makeWorkDirCurrent();
    // Trimming comes before the name is chosen, since a stray space is neither letter nor digit
    // and would send a good call to the fallback name.
    owner_.prefs.OwnCall = owner_.prefs.OwnCall.trimmed();
    const QString name = dupeSheetFileName(owner_.prefs.OwnCall);
    const QString path = owner_.workFile(name);
    const FileResult r = rewriteFile(path, dupeSheet(owner_.log, owner_.prefs.IsOutOfState != 1));
    // The result is kept in r so that the working folder is current again before either the
    // failure report or the success message appears.
    owner_.makeWorkDirCurrent();
    if (!r) {
        reportWriteFailure(owner_, path, r.error);
        return;
    }
    if (owner_.platform.beeper)
        owner_.platform.beeper->beep();
    const QString dir = QDir::toNativeSeparators(owner_.WorkDir);
    // The fallback name gets a short message; a name built from the call also gets the printing
    // hint.
    const QString text =
        name == QLatin1String("ASCIIDup.txt")
            ? QStringLiteral("ASCIIDup.txt has been successfully written to ") + dir
            : name + QStringLiteral(" has been successfully written to ") + dir
                  + QStringLiteral(".\r\n\r\nTo print this file, you may open it in a text editor "
                                   "such as Windows Notepad.");
    owner_.platform.dialogs->message(this, text, QStringLiteral("File Successfully written."));
}
