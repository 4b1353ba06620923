#pragma once
// The spectrum map, " HF Spectrum Map": the stored DX spots on eleven band
// rows from 160 m to 2 m, each row's scale zoomed onto its own spots, each
// spot a label coloured by its age. A right click on a spot tunes the rig to
// it, puts its call into the logging window's call box and closes the map;
// any other click removes the spot. The logging window shows the map modally
// and unloads it when the display ends.

#include "spotting/SpectrumLayout.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QFrame;
namespace Ui { class SpectrumMap; }
namespace zr { class Owner; }

class SpectrumMap : public QDialog {
    Q_OBJECT
public:
    explicit SpectrumMap(zr::Owner& owner, QWidget* parent = nullptr);
    ~SpectrumMap() override;

    // Redraws every scale and every spot label from the spot store.
    void BandMapLabelDisplay();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void DrawBandScales();
    void applyLayout();
    void lblDXSpot_MouseDown(int index, Qt::MouseButton button);

    zr::Owner& owner_;
    std::unique_ptr<Ui::SpectrumMap> ui_;
    zr::SpectrumLayout layout_;
    std::array<QString, zr::SpectrumLayout::ScaleLabels> captions_;
    std::array<QLabel*, zr::SpectrumLayout::Rows> strips_{};
    std::array<QFrame*, zr::SpectrumLayout::Rows> lines_{};
    std::array<QLabel*, zr::SpectrumLayout::ScaleLabels> scale_{};
    std::array<QLabel*, zr::SpectrumLayout::SpotLabels> spots_{};
};
