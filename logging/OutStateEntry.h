#pragma once
// Contact entry of the out-of-state window: the worked station is always a
// home-state station, so only its call and its county are typed. The call
// box (upper case, partial duplicates, the advisory on leaving it), the
// county box (completion from the county table, the "New" mark), and Mains
// with its checks, the full duplicate rule (call, band, mode and county) and
// the append.

#include "logging/EntryCommon.h"

namespace zr {

class OutStateEntry : public EntryCommon {
    Q_OBJECT
public:
    OutStateEntry(Owner& owner, LoggingWindow* window);

    void Mains() override;
    // Leaving the call box: earlier contacts with the call fill an empty
    // county box, are listed when asked, and a contact on this band and mode
    // gives the advisory. It only warns.
    void DupCheck2();

    // Handlers, public for the window and the keyers.
    void txtCall_KeyPress(int& KeyAscii);
    void txtCall_Change();
    void txtCall_GotFocus();
    void txtCall_LostFocus();
    void txtSec_KeyPress(int& KeyAscii);
    void txtSec_Change();
    void txtSec_GotFocus();
    void txtRSTS_Change();

protected:
    void boxKeyPress(QLineEdit* box, int& KeyAscii) override;
    void boxGotFocus(QLineEdit* box) override;
    void boxLostFocus(QLineEdit* box) override;

private:
    void CheckRequiredFields();
    void DupCheck();

    QLineEdit* txtRSTS_;
    QLineEdit* txtRSTR_;
};

} // namespace zr
