#pragma once
// The privileges chart, "Frequency Privileges": for one licence class at a
// time, every band the class may use as a bar across the window with its
// name tag, and the class's CW (blue) and phone (green) segments on it, each
// labelled with its edges in MHz. The bars, tags and segments are labels
// named "blbl" n, "bnlb" n and "priv" n, so a screen reader reads the chart
// like any other window. The window fills the desktop work area, reads
// "BandPlan.txt" from the current folder at every opening and shows the Extra
// class first; the class buttons redraw it. The logging window shows it
// modally and unloads it afterwards (showPrivileges).

#include "rig/BandPlan.h"

#include <QDialog>
#include <QVector>
#include <memory>

class QLabel;
namespace Ui { class frmBandPlan; }
namespace zr { class Owner; }

class frmBandPlan : public QDialog {
    Q_OBJECT
public:
    explicit frmBandPlan(zr::Owner& owner, QWidget* parent = nullptr);
    ~frmBandPlan() override;

    // Removes the previous chart and draws the class with this letter ("N",
    // "T", "P", "G", "A" or "E"). Nothing is drawn when the file did not read.
    void DrawPrivileges(const QString& letter);

private:
    void Form_Load();
    void scaleToWorkArea();
    QLabel* chartLabel(const QString& name, const QRect& rect, const QString& caption,
                       const QString& toolTip, const QColor& back, const QColor& text);

    zr::Owner& owner_;
    std::unique_ptr<Ui::frmBandPlan> ui;
    QVector<zr::BandPlanRow> rows_;
    bool loaded_ = false;   // the whole file read
    double fontRatio_ = 1.0;
};

namespace zr {

// Makes the working folder current, shows the chart modally and unloads it
// when the display ends.
void showPrivileges(Owner& owner);

} // namespace zr
