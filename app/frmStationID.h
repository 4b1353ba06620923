#pragma once
// Station setup window: the second window of every run. Its load step reads
// the preferences, checks the UTC offset, loads the prefix and state tables
// and fills the voice and CW keyers; "Done" stores the station data, writes
// "QSOpref.txt" and the shared XML keys and opens the logging window.

#include <QDialog>
#include <memory>

namespace zr { class Owner; }
namespace Ui { class frmStationID; }

class QLineEdit;

class frmStationID : public QDialog {
    Q_OBJECT
public:
    explicit frmStationID(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmStationID() override;

    // Key filters of this window. A code of 0 drops the key.
    // Cap3: a lower-case letter becomes its capital; Tab and every other code pass.
    static void Cap3(int& KeyAscii);
    // NumBerr: "-", ".", "/" and the digits pass, as does Backspace; all else is dropped.
    static void NumBerr(int& KeyAscii);

    // "Done": stores the station data and opens the logging window.
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void fillBoxes();
    void Option1_Click();
    void Option2_Click();
    // Country box type-ahead; true when the key was consumed.
    bool Text2_KeyPress(int KeyAscii);
    void Text6_LostFocus();
    // Reports a fault of one load step; the load step goes on.
    void reportLoadFault();

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmStationID> ui;
    bool done_ = false;   // "Done" has run: the window is on its way out
};
