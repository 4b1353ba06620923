#include "app/frmSplash.h"
#include "ui_frmSplash.h"

#include "app/Owner.h"
#include "app/frmCorvaneLogo.h"
#include "app/frmStationID.h"
#include "logstore/DataFolders.h"
#include "ui/ResizeForm.h"

frmSplash::frmSplash(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(new Ui::frmSplash)
{
}

frmSplash::~frmSplash() { delete ui; }

void frmSplash::Form_Load()
{
    zr::Platform& platform = owner_.platform;
    if (platform.env)
        owner_.WorkDir = platform.env->currentDir();
    owner_.WorkDrive.clear();   // no drive letters here

    // The logo closes itself (timer or click); exec() returns then.
    auto* logo = new frmCorvaneLogo(owner_);
    logo->exec();

    // The splash's own controls are made once the logo has gone: the logo
    // is the first thing on the screen.
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &frmSplash::Command1_Click);
    zr::ResizeForm(*this, owner_);

    QString base;
    zr::ResolveUserDataDir(base, zr::ProductFolderName, zr::DataFolderName, platform);
    zr::ResolveUserDataDir(base, zr::ProductFolderName, zr::SharedFolderName, platform);
    owner_.SharedDir = base + QLatin1Char('/') + zr::SharedFolderName;
    owner_.DataDir = base + QLatin1Char('/') + zr::DataFolderName;
    owner_.sharedPrefs.LoadSharedPreferences(owner_.SharedDir + QLatin1Char('/')
                                             + zr::SharedPrefsFileName);
    zr::EnsureDirectory(owner_.DataDir + QLatin1Char('/') + zr::BackupFolderName, 0,
                        platform.dialogs);
    owner_.AppVersion = ui->lblVersion1->text();
    owner_.makeWorkDirCurrent();

    Command1_Click();
}

void frmSplash::Command1_Click()
{
    owner_.AppVersion = ui->lblVersion1->text();
    hide();
    owner_.window<frmStationID>()->show();
    deleteLater();   // unloaded once control is back in the event loop
}
