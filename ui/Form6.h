#pragma once
// Multiplier colour dialog, " Modify Multiplier Color Selections": chooses
// WorkedColor and RemainingColor of the preferences and shows each on its
// sample label. Saving and repainting are the opener's work.

#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui { class Form6; }
namespace zr { struct Station; }

class Form6 : public QDialog {
    Q_OBJECT
public:
    explicit Form6(zr::Station& station, QWidget* parent = nullptr);
    ~Form6() override;

    // A 0xBBGGRR colour value as a Qt colour.
    static QColor colorFromBgr(std::uint32_t bgr);

private:
    void Command1_Click();   // the remaining colour
    void Command3_Click();   // the worked colour
    void showColours();
    void scaleToScreen();

    zr::Station& station_;
    std::unique_ptr<Ui::Form6> ui;
};
