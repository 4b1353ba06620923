#pragma once
// Code practice window, "On the Air Code Practice": random groups, pasted or
// typed text and keys typed live, sent through the CW keyer's send loop (on
// its keying line or through the WinKey keyer) at the CW keyer's speed; every
// character handed on is echoed. Shown modally by the CW keyer window, which
// unloads it when it closes.

#include <QDialog>
#include <QString>
#include <memory>

class QKeyEvent;
class CWFrm;
namespace Ui { class frmCodePractice; }
namespace zr { class Owner; }

class frmCodePractice : public QDialog {
    Q_OBJECT
public:
    explicit frmCodePractice(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmCodePractice() override;

    // Closing (the close box, Esc) empties the text being sent and the send
    // buffer first; while the keyer's own send loop runs it is refused once,
    // and that loop ends after the character it keys.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command1_Click();   // Paste from Clipboard
    void Command2_Click();   // Generate Random Characters
    void Command3_Click();   // Send
    void Command4_Click();   // Stop
    void stepSpeed(bool faster);
    // A key typed into the keyboard box; true when it is taken here.
    bool Text5_KeyPress(const QKeyEvent* key);
    // One character typed there: echoed and sent (control codes never).
    void Text5_Typed(QChar c);
    void echo(QChar c);
    CWFrm* keyer();

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmCodePractice> ui;
    // The text "Send" works through; emptied by "Stop" and by closing.
    QString PracticeText;
    // A close was refused since this window last started the send loop.
    bool closeRefused_ = false;
};
