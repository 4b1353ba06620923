#pragma once
// The owner of one run: the shared state of the program and the single
// instance of each window, created on first use like a form that loads when
// it is first touched. Tests build a fresh owner in a temporary folder.

#include "keying/KeyingState.h"
#include "logging/SpotStore.h"
#include "logstore/LogStore.h"
#include "logstore/Preferences.h"
#include "logstore/RefTables.h"
#include "logstore/SharedPrefsXml.h"
#include "platform/Platform.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class frmCorvaneLogo;
class frmSplash;
class frmStationID;
class Form1;
class Form5;
class Form6;
class Infrm;
class Outfrm;
class CWFrm;
class PhoneFrm;
class frmWinKey;
class BlindFrm;

namespace zr {

class Owner : public QObject {
    Q_OBJECT
public:
    explicit Owner(Platform platform, QObject* parent = nullptr);
    ~Owner() override;

    Platform platform;

    // Folders and start-up values.
    QString WorkDir;        // the current folder at start-up; bare file names live here
    QString WorkDrive;      // empty on this system
    QString DataDir;        // <documents>/Corvane Software/Kerrowan
    QString SharedDir;      // <documents>/Corvane Software/Shared
    QString AppVersion = QStringLiteral("1.6");

    // Shared state.
    LogStore log;
    Preferences prefs;
    CountyTable counties;
    PrefixTable prefixes;
    StateRefTable states;
    KeyingState keying;
    QString RigFrequencyText;
    SharedPrefsXml sharedPrefs;   // "SharedUserPreferences.xml", loaded at start-up

    // A bare file name in the working folder.
    QString workFile(const QString& name) const;
    // Makes the working folder current again (before file operations).
    void makeWorkDirCurrent();

    // Ends the program at once, running no window's unload step. The real
    // program exits; tests replace it to record the call.
    std::function<void(int)> exitProgram;

    // Starts rig control: the rig window's start command, run by the logging
    // window's load step when RigType is not "None". Empty until the rig
    // window is wired in.
    std::function<void()> startRigControl;

    // The last fifty DX spots; the running logging window fills it, the
    // spectrum map draws it.
    SpotStore spots;
    // Tunes the rig to a frequency in MHz: the rig window's ChangeFrequency,
    // which acts only while the rig is polled. Empty until the rig window is
    // wired in.
    std::function<void(float&)> rigChangeFrequency;
    // The spotting windows, each empty until that window is wired in: the
    // spotting setup's choice of the spot list (else the band map) and its
    // connection type ("None": no spotting); showing it modeless; whether the
    // spectrum map is shown, redrawing its labels, and showing it modally
    // (unloaded when it returns).
    std::function<bool()> spotListChosen;
    std::function<QString()> spotConnectionType;
    std::function<void()> showPacketSpot;
    std::function<bool()> spectrumMapVisible;
    std::function<void()> spectrumMapLabelDisplay;
    std::function<void()> showSpectrumMap;

    // The windows, each created (loaded) on first use.
    frmStationID* stationId();
    Form1* form1();
    Form5* helpPage();
    Form6* colourDialog();
    Infrm* infrm();
    Outfrm* outfrm();
    CWFrm* cwFrm();
    PhoneFrm* phoneFrm();
    frmWinKey* winKey();
    BlindFrm* blindFrm();

    // Whether a window is loaded now, without loading it.
    bool isStationIdLoaded() const { return !stationId_.isNull(); }
    bool isForm1Loaded() const { return !form1_.isNull(); }
    bool isInfrmLoaded() const { return !infrm_.isNull(); }
    bool isOutfrmLoaded() const { return !outfrm_.isNull(); }
    bool isCwFrmLoaded() const { return !cwFrm_.isNull(); }
    bool isPhoneFrmLoaded() const { return !phoneFrm_.isNull(); }
    bool isWinKeyLoaded() const { return !winKey_.isNull(); }
    bool isBlindFrmLoaded() const { return !blindFrm_.isNull(); }

    // Unloads a window: it is destroyed and the next use loads it afresh.
    void unload(QWidget* window);

private:
    QPointer<frmStationID> stationId_;
    QPointer<Form1> form1_;
    QPointer<Form5> helpPage_;
    QPointer<Form6> colourDialog_;
    QPointer<Infrm> infrm_;
    QPointer<Outfrm> outfrm_;
    QPointer<CWFrm> cwFrm_;
    QPointer<PhoneFrm> phoneFrm_;
    QPointer<frmWinKey> winKey_;
    QPointer<BlindFrm> blindFrm_;
    QList<QPointer<QWidget>> unloading_;   // unloaded, waiting for the event loop
    void wireKeyerToLogging();
    void clearSlot(QWidget* window);
};

} // namespace zr
