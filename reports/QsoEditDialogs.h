#pragma once
// The QSO edit dialogs: WIEditInfrm for the in-state window and
// EditNoRstNoPtsOut for the out-of-state window, one behaviour in two
// variants. The dialog fills its boxes from one record of the log; "Done"
// checks the time, the date, the other records for a duplicate and (in state)
// the state code, not what the boxes' own checks look at, and writes the
// boxes back into that record in memory, then hides.
// The opener shows it modally, destroys it when it returns, and saves and
// reloads the log whatever the dialog did. "Delete Dupe" hides the dialog and
// hands over to the window's delete command.
//
// Each box filters its keys (Enter runs "Done"); leaving a box for another
// control of the dialog checks it (county, date, time, mode, band). A check
// that fails marks its row or shows a message, and the focus goes back to
// the box once the focus change has finished.

#include "reports/EditRules.h"

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui { class WIEditInfrm; class EditNoRstNoPtsOut; }
namespace zr { struct Station; }

// What a variant's design gives the shared behaviour; the boxes and marks a
// variant lacks stay null.
struct QsoEditControls {
    QLineEdit* call = nullptr;
    QLineEdit* county = nullptr;
    QLineEdit* spc = nullptr;
    QLineEdit* date = nullptr;
    QLineEdit* time = nullptr;
    QLineEdit* mode = nullptr;
    QLineEdit* band = nullptr;
    QLineEdit* countySent = nullptr;
    QLineEdit* rstSent = nullptr;
    QLineEdit* rstRcvd = nullptr;
    QLabel* dupeMark = nullptr;
    QLabel* spcMark = nullptr;
    QLabel* countyMark = nullptr;
    QLabel* modeMark = nullptr;
    QLabel* bandMark = nullptr;
    QLabel* countySentMark = nullptr;
    QPushButton* done = nullptr;
    QPushButton* deleteDupe = nullptr;
};

class QsoEditDialog : public QDialog {
    Q_OBJECT
public:
    ~QsoEditDialog() override;

    // "Done": see the file comment. Every box runs it on Enter.
    void cmdDone_Click();
    void cmdDeleteDupe_Click();
    // Key filters: "a" to "z" upper-cased; Backspace and digits only.
    static void Cap2(int& KeyAscii);
    static void number(int& KeyAscii);

    int EditRecordNumber() const { return record_; }
    // The window's delete command, which "Delete Dupe" calls.
    std::function<void()> deleteContact;

protected:
    QsoEditDialog(zr::Station& station, int record, bool inState, QWidget* parent);
    // Loads the record into the boxes and wires them; the variant calls it
    // once its design is set up.
    void setUp(const QsoEditControls& c);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    zr::EditFields boxes() const;
    void boxKeyPress(QLineEdit* box, zr::EditBoxKind kind, int& KeyAscii);
    // The check made when the operator leaves a box.
    void boxLeft(QLineEdit* box);
    bool countyCheck(QLineEdit* box, QLabel* mark, bool emptyAllowed);
    void modeCheck();
    void bandCheck();
    bool dateTimeCheck(QLineEdit* box);
    // Moves the focus to box without checking the box being left.
    void moveFocus(QLineEdit* box);
    void beep();

    zr::Station& station_;
    int record_;
    bool inState_;
    QsoEditControls c_;
    std::map<QLineEdit*, zr::EditBoxKind> kinds_;
    bool movingFocus_ = false;
};

class WIEditInfrm : public QsoEditDialog {
    Q_OBJECT
public:
    // record: the number of the record edited, 1..LogCount.
    WIEditInfrm(zr::Station& station, int record, QWidget* parent = nullptr);
    ~WIEditInfrm() override;

private:
    std::unique_ptr<Ui::WIEditInfrm> ui_;
};

class EditNoRstNoPtsOut : public QsoEditDialog {
    Q_OBJECT
public:
    EditNoRstNoPtsOut(zr::Station& station, int record, QWidget* parent = nullptr);
    ~EditNoRstNoPtsOut() override;

private:
    std::unique_ptr<Ui::EditNoRstNoPtsOut> ui_;
};
