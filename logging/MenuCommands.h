#pragma once
// The logging window's menu commands and its way out: the File menu's new
// log, archive, restore and exit, the settings windows of the Options menu,
// the help page, and the close request with the unload of every other
// window. The window owns one and fills the hooks below with its own
// operations; the commands find the menu items by name, so the same code
// serves the in-state and the out-of-state window.
//
// Items whose windows are not part of the program yet (the county change)
// stay in the menus without a command; the spotting window and the spectrum
// map are reached through the owner's hooks, which stay empty until those
// windows are wired in.

#include <QObject>
#include <functional>

class LoggingWindow;

namespace zr {

class Owner;

class MenuCommands : public QObject {
    Q_OBJECT
public:
    MenuCommands(Owner& owner, LoggingWindow* window, bool inState);

    // --- Hooks: the window's own operations ---
    // Reloads "log.txt" and rebuilds every count, list and score; false when
    // the log could not be read (the program then ends).
    std::function<bool()> reloadAndRefresh;
    // Shows the saved operating time as the running count.
    std::function<void()> showOperatingTime;
    // Recomputes the two rate figures.
    std::function<void()> updateQsoRate;
    // With the operating-time clock running: its total becomes
    // OperatingSeconds, the preferences are saved and the clock is cleared.
    // True when it ran.
    std::function<bool()> keepRunningTotal;

    // --- File ---
    void mnuNew_Click();
    void mnuArchive_Click();
    void mnuRestore_Click();
    void mnuExit_Click();
    void mnuWriteSumm_Click();       // submission window, modal, then unloaded
    void mnuexportADIF_Click();
    void mnuBrindleImport_Click();   // the item stays hidden

    // --- Options and help ---
    void mnuColors_Click();   // in-state window only
    void mnuCW_Click();
    void mnuVoice_Click();
    void mnuBlind_Click();
    void mnuHelp_Click();
    void mnuRigInterface_Click();   // the rig window, modeless
    // The privileges chart, modal with the working folder current, then
    // unloaded.
    void mnuPrivileges_Click();
    // --- Reports: each shown modally, then unloaded ---
    void mnuMap_Click();     // the county map paints this window's worked list
    void mnuGraph_Click();
    // The county list, modal; a click in it fills the running window's
    // county box.
    void mnuCountyList_Click();
    // The spotting window (modeless) and the spectrum map (modal, then
    // unloaded), through the owner's hooks once those windows are wired in.
    void mnuDXSpotting_Click();
    void mnuSpectrumMap_Click();

    // --- Closing the window ---
    // The close request: the queued CW text is dropped; false (the window
    // stays open) while the program's own CW send loop runs.
    bool Form_QueryUnload();
    // Unloads every other window of the program, then backs the log up when
    // it changed during the run.
    void Form_Unload();
    // Keeps the running operating time and ends the program.
    void Form_Terminate();

private:
    void wire();
    void savePreferences();

    Owner& owner_;
    LoggingWindow* window_;
    bool inState_;
};

} // namespace zr
