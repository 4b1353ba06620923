#pragma once
// The logo window shown while the program starts. It closes itself after
// 1900 ms (2700 ms with the user's own "splash.jpg" in the shared folder) or
// on a click; its second picture appears after 1100 ms. It is shown modally
// and deletes itself when it closes.

#include <QDialog>
#include <QImage>

namespace zr { class Owner; }
namespace Ui { class frmCorvaneLogo; }
class QTimer;

class frmCorvaneLogo : public QDialog {
    Q_OBJECT
public:
    explicit frmCorvaneLogo(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmCorvaneLogo() override;

    // The user's picture: <shared folder>/splash.jpg.
    static QString customPicturePath(zr::Owner& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Image1_Click();

    zr::Owner& owner_;
    Ui::frmCorvaneLogo* ui;
    QTimer* Timer1;
    QTimer* Timer2;
    // The program's own logo (without the user's picture).
    QImage logo_;
    // The fonts the windows after the logo need are set up this long after
    // the logo's first frame, while it stays up.
    static constexpr int FontSetUpDelayMs = 100;
    bool fontsSetUp_ = false;
};
