#pragma once
// The hidden dispatcher. The rig and spotting windows call it without
// knowing which logging window runs; each call goes on to the method of the
// same name of the out-of-state window when IsOutOfState is not 0, else of
// the in-state window, with the same arguments (a change the target makes to
// them reaches the caller). It is never shown. The visibility of its label
// lblDX is the band-map flag: set while the logging window shows its band
// map; as the form itself stays hidden, the flag is the label's own
// visibility (not hidden), not whether it is on screen.

#include <QWidget>
#include <memory>

class LoggingWindow;
class QLabel;
namespace zr { class Owner; }
namespace Ui { class Form1; }

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(zr::Owner& owner, QWidget* parent = nullptr);
    ~Form1() override;

    // Saves the preferences ("QSOpref.txt"); not forwarded.
    void SavePref();
    void BandFreqConversion(float& frequencyValue);
    void ModeSelection(QString& strMode);
    void PacketResize();
    void DisplayBandMapLabels();
    void BandMapSpots(QString& qDXSpotCall, QString& qDXSpotFreq, QString& qDXSpotRecord);

    QLabel* lblDX() const;
    // The band-map flag: lblDX not hidden.
    bool bandMapFlag() const;
    void setBandMapFlag(bool on);

private:
    // The running logging window, loaded if it is not yet.
    LoggingWindow* target();
    void txtCall_Change() {}
    void txtDX_Change() {}

    zr::Owner& owner_;
    std::unique_ptr<Ui::Form1> ui_;
};
