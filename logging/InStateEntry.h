#pragma once
// Contact entry of the in-state window: the call box (upper case, partial
// duplicates, the prefix lookup, the province of a Canadian call), the state
// box and the county box with their completions, Mains with its checks and
// the append, the duplicate rules as the window shows them, Recall, and the
// rover's re-log once per extra county of a county line.

#include "logging/EntryCommon.h"
#include "logging/RefusedRest.h"
#include "ui/KeyHold.h"

#include <QPointer>
#include <optional>

class frmCountyChangeRover;

namespace zr {

struct PrefixLookupView;

// The province of a Canadian call from its first three characters (letter
// case ignored), or empty text.
QString provinceOfCall(const QString& call);

class InStateEntry : public EntryCommon {
    Q_OBJECT
public:
    InStateEntry(Owner& owner, LoggingWindow* window);

    void Mains() override;
    void mnuChangeCounty_Click();

    // Own county shown in Label25; the CW macros take it in capitals.
    void Label25_Change();
    void setOwnCountyLabel(const QString& county);

    // The rover's county-line list, created hidden on first use.
    frmCountyChangeRover* roverDialog();

    // Handlers, public for the window and the keyers.
    void txtCall_KeyPress(int& KeyAscii);
    void txtCall_Change();
    void txtCall_GotFocus();
    void txtCall_LostFocus();
    void txtCntry_GotFocus();
    void txtCntry_KeyPress(int& KeyAscii);
    void txtCntry_Change();
    void txtSec_GotFocus();
    void txtSec_KeyPress(int& KeyAscii);

    int BadSectionFlag = 0;
    int RelogIndex = 0;

    // How long the window's keys wait after a duplicate.
    static constexpr int DupeHoldMs = 3000;
    // Holds the window's keys after a duplicate until LastDupeTime plus
    // DupeHoldMs; the keys typed meanwhile are handled then, in order.
    void HoldAfterDupe();
    const KeyHold& keyHold() const { return *keyHold_; }
    // The rest of a contact refused as the call box was left or at Enter,
    // typed on into the emptied call box: its exchange is taken out, never
    // logged; the next call is kept whole.
    const RefusedContactRest& refusedRest() const { return refusedRest_; }

protected:
    void boxKeyPress(QLineEdit* box, int& KeyAscii) override;
    void boxGotFocus(QLineEdit* box) override;
    void boxLostFocus(QLineEdit* box) override;
    void duplicateFound() override;

private:
    void CheckPreviousContacts();
    void DupCheck();
    // After a check that refused a duplicate: the keys typed on go through
    // refusedRest_.
    void judgeRestAfterRefusal(const DupeOutcome& out);
    void CheckRequiredFields();
    void CheckSection();
    void LookupCallPrefix();
    void replaceCallText(const QString& call);
    void showReadouts(const PrefixLookupView& v);
    void RelogForOtherCounties(const LogRecord& logged);

    std::optional<LogRecord> relogSource_;   // the contact being logged again
    QPointer<frmCountyChangeRover> rover_;
    KeyHold* keyHold_;
    RefusedContactRest refusedRest_;
};

} // namespace zr
