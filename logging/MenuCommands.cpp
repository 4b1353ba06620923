#include "logging/MenuCommands.h"

#include "app/Form1.h"
#include "app/Owner.h"
#include "keying/BlindFrm.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "keying/frmWinKey.h"
#include "logging/ArchiveRestore.h"
#include "logging/LoggingWindow.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "rig/RigControlfrm.h"
#include "rig/frmBandPlan.h"
#include "reports/CountyMapZR.h"
#include "reports/GraphQSO.h"
#include "reports/LogExports.h"
#include "reports/WICabrilloOut.h"
#include "reports/frmCountyList.h"
#include "spotting/PacketSpotfrm.h"
#include "spotting/SpectrumMap.h"
#include "ui/Form5.h"
#include "ui/Form6.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>

namespace zr {

namespace {

const QString kArchiveInfo = QStringLiteral(
    "This function is used to create a permanent copy of your currently open log file.  To open "
    "your log file at a later date, click File > Restore from Archive or Backup.");
const QString kRestoreInfo = QStringLiteral(
    "This action will open an archived log or backup file and creates a working file called "
    "log.txt.  If you make any changes to your archived data that you would like to permanently "
    "save, before you click File > New to start a new contest, be sure to click File > Archive to "
    "save your changes.");
const QString kRestoreQuestion = QStringLiteral(
    "Are you sure that you want to open an archived log?  This action will clear and replace "
    "existing QSO data.");

// Shows a window modally; unloads it once the modal display returns, unless
// it is already gone.
template <class W> void showModalThenUnload(Owner& owner, W* window)
{
    QPointer<W> w(window);
    w->exec();
    if (w)
        owner.unload(w);
}

} // namespace

MenuCommands::MenuCommands(Owner& owner, LoggingWindow* window, bool inState)
    : QObject(window), owner_(owner), window_(window), inState_(inState)
{
    wire();
}

void MenuCommands::wire()
{
    auto on = [this](const char* name, void (MenuCommands::*handler)()) {
        if (auto* a = window_->control<QAction>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    on("mnuNew", &MenuCommands::mnuNew_Click);
    on("mnuArchive", &MenuCommands::mnuArchive_Click);
    on("mnuRestore", &MenuCommands::mnuRestore_Click);
    on("mnuExit", &MenuCommands::mnuExit_Click);
    on("mnuWriteSumm", &MenuCommands::mnuWriteSumm_Click);
    on("mnuexportADIF", &MenuCommands::mnuexportADIF_Click);
    on("mnuBrindleImport", &MenuCommands::mnuBrindleImport_Click);
    if (inState_)
        on("mnuColors", &MenuCommands::mnuColors_Click);
    on("mnuCW", &MenuCommands::mnuCW_Click);
    on("mnuVoice", &MenuCommands::mnuVoice_Click);
    on("mnuBlind", &MenuCommands::mnuBlind_Click);
    on("mnuHelp", &MenuCommands::mnuHelp_Click);
    on("mnuRigInterface", &MenuCommands::mnuRigInterface_Click);
    on("mnuPrivileges", &MenuCommands::mnuPrivileges_Click);
    on("mnuMap", &MenuCommands::mnuMap_Click);
    on("mnuGraph", &MenuCommands::mnuGraph_Click);
    on("mnuCountyList", &MenuCommands::mnuCountyList_Click);
    on("mnuDXSpotting", &MenuCommands::mnuDXSpotting_Click);
    on("mnuSpectrumMap", &MenuCommands::mnuSpectrumMap_Click);
}

void MenuCommands::savePreferences()
{
    SavePreferences(owner_);
}

// ---- File ----

void MenuCommands::mnuNew_Click()
{
    // Whatever the answer to the new-log question, the window reloads and
    // redraws, and the preferences are written.
    StartNewLog(owner_);
    if (reloadAndRefresh && !reloadAndRefresh())
        return;   // the log could not be read: the program ends
    if (showOperatingTime)
        showOperatingTime();
    if (updateQsoRate)
        updateQsoRate();
    savePreferences();
}

void MenuCommands::mnuArchive_Click()
{
    Dialogs& dialogs = *owner_.platform.dialogs;
    dialogs.message(window_, kArchiveInfo, QStringLiteral("Archive Information"));
    owner_.makeWorkDirCurrent();
    const QString target = dialogs.saveFile(
        window_, QString(),
        defaultArchivePath(owner_.DataDir, owner_.prefs.OwnCall,
                           owner_.platform.clock->localNow().date()),
        LogFileFilter);
    if (target.isEmpty()) {
        owner_.makeWorkDirCurrent();
        return;
    }
    const FileResult r = archiveLogFile(owner_.workFile(LogFileName), target);
    owner_.makeWorkDirCurrent();
    if (!r)
        dialogs.message(window_, r.error, QStringLiteral("Error Archiving Log"));
}

void MenuCommands::mnuRestore_Click()
{
    Dialogs& dialogs = *owner_.platform.dialogs;
    dialogs.message(window_, kRestoreInfo, QStringLiteral("Opening Archived Data Information"));
    if (owner_.log.LogCount > 0
        && dialogs.message(window_, kRestoreQuestion, QStringLiteral("Are your sure?"),
                           MsgButtons::YesNo, MsgIcon::Question)
               != MsgResult::Yes)
        return;
    owner_.makeWorkDirCurrent();
    const QString source = dialogs.openFile(window_, QString(),
                                            owner_.DataDir + QStringLiteral("/BACKUP"),
                                            LogFileFilter);
    if (source.isEmpty()) {
        owner_.makeWorkDirCurrent();
        return;
    }
    // The chosen file is checked as a log before "log.txt" is replaced, and
    // the replacement is whole or not at all.
    const FileResult r = restoreLogFile(owner_, source);
    owner_.makeWorkDirCurrent();
    if (!r) {
        dialogs.message(window_, r.error, QStringLiteral("Error Restoring Log"));
        return;
    }
    owner_.log.changedThisRun = true;
    if (reloadAndRefresh)
        reloadAndRefresh();
}

void MenuCommands::mnuExit_Click()
{
    // No close request, no unload of any window and no backup: only the
    // running operating time is kept.
    if (keepRunningTotal)
        keepRunningTotal();
    owner_.exitProgram(0);
}

void MenuCommands::mnuWriteSumm_Click()
{
    showModalThenUnload(owner_, owner_.window<WICabrilloOut>());
}

void MenuCommands::mnuexportADIF_Click()
{
    ExportAdif(owner_, window_);
}

void MenuCommands::mnuBrindleImport_Click()
{
    ExportForBrindle(owner_, window_);
}

// ---- Options and help ----

void MenuCommands::mnuColors_Click()
{
    showModalThenUnload(owner_, owner_.window<Form6>());
    // The dialog has changed the multiplier colours: keep them and repaint.
    savePreferences();
    if (reloadAndRefresh)
        reloadAndRefresh();
}

void MenuCommands::mnuCW_Click()
{
    // The keyer windows hold the keyers' settings and stay loaded.
    owner_.window<CWFrm>()->exec();
}

void MenuCommands::mnuVoice_Click()
{
    owner_.window<PhoneFrm>()->exec();
}

void MenuCommands::mnuBlind_Click()
{
    BlindFrm* blind = owner_.window<BlindFrm>();
    blind->show();
    blind->raise();
}

void MenuCommands::mnuHelp_Click()
{
    showModalThenUnload(owner_, owner_.window<Form5>());
}

void MenuCommands::mnuRigInterface_Click()
{
    showRigInterface(owner_);
}

void MenuCommands::mnuPrivileges_Click()
{
    showPrivileges(owner_);
}

void MenuCommands::mnuMap_Click()
{
    CountyMapZR* map = owner_.window<CountyMapZR>();
    // The running window's "Counties Worked" list, read when the map paints.
    map->workedCounties = [list = QPointer<QListWidget>(
                               window_->control<QListWidget>(QStringLiteral("List2")))] {
        QStringList entries;
        for (int i = 0; list && i < list->count(); ++i)
            entries << list->item(i)->text();
        return entries;
    };
    showModalThenUnload(owner_, map);
}

void MenuCommands::mnuGraph_Click()
{
    showModalThenUnload(owner_, owner_.window<GraphQSO>());
}

void MenuCommands::mnuCountyList_Click()
{
    QPointer<frmCountyList> list = new frmCountyList(owner_, window_);
    list->countyBox = window_->control<QLineEdit>(QStringLiteral("txtSec"));
    list->exec();
    delete list;
}

void MenuCommands::mnuDXSpotting_Click()
{
    // The preferences are written even when the spotting window then closes
    // without a change.
    savePreferences();
    if (owner_.showPacketSpot)
        owner_.showPacketSpot();
}

void MenuCommands::mnuSpectrumMap_Click()
{
    if (owner_.showSpectrumMap)
        owner_.showSpectrumMap();
}

// ---- Closing ----

bool MenuCommands::Form_QueryUnload()
{
    // Queued CW is dropped whether or not the window then closes; the send
    // loop stops after the character it is keying.
    owner_.keying.CwSendBuffer.clear();
    return owner_.keying.CwSending != 1;
}

void MenuCommands::Form_Unload()
{
    // Each window runs its own unload step; a window that is not loaded is
    // left alone. The spotting and spectrum-map windows and the rover county
    // window take their places in this order once they exist.
    if (owner_.isLoaded<PhoneFrm>())
        owner_.unload(owner_.window<PhoneFrm>());
    if (owner_.isLoaded<CWFrm>())
        owner_.unload(owner_.window<CWFrm>());
    if (owner_.isLoaded<BlindFrm>())
        owner_.unload(owner_.window<BlindFrm>());
    if (owner_.isLoaded<PacketSpotfrm>())
        owner_.unload(owner_.window<PacketSpotfrm>());
    if (owner_.isLoaded<SpectrumMap>())
        owner_.unload(owner_.window<SpectrumMap>());
    if (owner_.isLoaded<RigControlfrm>())
        owner_.unload(owner_.window<RigControlfrm>());
    if (owner_.isLoaded<Form1>())
        owner_.unload(owner_.window<Form1>());
    if (owner_.isLoaded<frmWinKey>())
        owner_.unload(owner_.window<frmWinKey>());
    CloseLog(owner_);
}

void MenuCommands::Form_Terminate()
{
    if (keepRunningTotal)
        keepRunningTotal();
    // The unloaded windows finish their unload steps before the end.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    owner_.exitProgram(0);
}

} // namespace zr
