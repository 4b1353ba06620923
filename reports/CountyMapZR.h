#pragma once
// The county map, " Kerrowan County Map": the home state's counties
// ("CountyMapZR.png") with an invisible label over each county
// ("CountyMapZR.txt") whose tool tip names it. Once the window is shown, every
// county of the running logging window's worked list is painted in a random
// colour of its own. The logging windows show it modally and unload it when
// it closes, so each opening starts from the plain picture with new colours.

#include "reports/CountyMapRules.h"

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
namespace Ui { class CountyMapZR; }
namespace zr { class Owner; }

class CountyMapZR : public QDialog {
    Q_OBJECT
public:
    explicit CountyMapZR(zr::Owner& owner, QWidget* parent = nullptr);
    ~CountyMapZR() override;

    // The worked list the colouring reads (the running logging window's
    // List2); set by the window that opens the map. Empty: nothing is painted.
    std::function<QStringList()> workedCounties;

    void Timer1_Timer();
    void ColourWorkedCounties();

    // The picture as shown, painted counties included.
    const QImage& picture() const { return picture_; }

private:
    void loadPicture();
    void placeLabels();

    zr::Owner& owner_;
    std::unique_ptr<Ui::CountyMapZR> ui_;
    QImage picture_;
    std::vector<std::optional<zr::CountyLabel>> labels_;   // lblCounty(i) when placed
    QTimer* Timer1 = nullptr;
};
