#pragma once
// The QSO-rate graph, " Activity Graph - QSOs per Hour Rate ...": the
// contact rate over the whole log (computeRateGraph) drawn as a blue curve
// over the time axis, with the band of each stretch in a strip beneath it.
// The window fills the desktop work area; Command1 switches between the black
// and the white background. The logging windows show it modally and unload
// it when it closes, so each opening draws it anew on black.
//
// The curve and the strip go into an image of the client area that the
// window paints, so they survive covering; a background switch clears it.

#include "reports/RateGraph.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <memory>

class GraphLine;
class QLabel;
namespace Ui { class GraphQSO; }
namespace zr { class Owner; }

class GraphQSO : public QDialog {
    Q_OBJECT
public:
    explicit GraphQSO(zr::Owner& owner, QWidget* parent = nullptr);
    ~GraphQSO() override;

    void DrawRateGraph();
    void Command1_Click();

    // What has been drawn so far, without the controls on top.
    const QImage& canvas() const { return canvas_; }
    std::uint32_t backgroundColour() const { return background_; }
    // The plotting area, in twips, from the current positions of the lines.
    zr::GraphFrame frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToWorkArea();
    void setBackground(std::uint32_t bgr, std::uint32_t textBgr, std::uint32_t lineBgr);
    zr::BandColours bandColours() const;

    zr::Owner& owner_;
    std::unique_ptr<Ui::GraphQSO> ui_;
    std::array<QLabel*, zr::GraphRateLabels> lblY_{};
    std::array<QLabel*, zr::GraphTimeLabels> lblTime_{};
    std::array<QLabel*, zr::GraphTimeLabels> lblDate_{};
    std::array<QLabel*, 7> lblBnd_{};
    QList<GraphLine*> lines_;
    QImage canvas_;
    std::uint32_t background_ = 0x000000;
};
