/*
 * Lets the user choose two colours held in the station's preferences and previews each as the text
 * colour of a label. A picked colour goes straight into the preferences and the labels are
 * repainted from there, so closing the dialog undoes nothing. The station is held by reference and
 * must outlive the dialog.
 */
#include "ui/Form6.h"
#include "ui_Form6.h"

#include "logstore/Station.h"
#include "ui/DialogScaling.h"

#include <QLabel>
#include <QPushButton>

Form6::Form6(zr::Station& station, QWidget* parent)
    : QDialog(parent), station_(station), ui(std::make_unique<Ui::Form6>())
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
    connect(ui->Command6, &QPushButton::clicked, this, &QWidget::hide);
    scaleToScreen();
    showColours();
}

Form6::~Form6() = default;

// Red is the lowest byte: 0x0000ff gives pure red and 0xff0000 pure blue.
QColor Form6::colorFromBgr(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

void Form6::showColours()
{
    auto paint = [](QLabel* label, std::int32_t colour) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colorFromBgr(std::uint32_t(colour)));
        label->setPalette(p);
    };
    paint(ui->Label1, station_.prefs.WorkedColor);
    paint(ui->Label2, station_.prefs.RemainingColor);
}

// The picker opens with black selected; Cancel keeps the colour already set.
void Form6::Command1_Click()
{
    if (!station_.platform.dialogs)
        return;
    // An empty result skips the store; the mask keeps 24 bits, so the stored value is never
    // negative.
    if (const auto c = station_.platform.dialogs->chooseColor(this, 0)) {
        station_.prefs.RemainingColor = std::int32_t(*c & 0xffffff);
        showColours();
    }
}

void Form6::Command3_Click()
{
    if (!station_.platform.dialogs)
        return;
    if (const auto c = station_.platform.dialogs->chooseColor(this, 0)) {
        station_.prefs.WorkedColor = std::int32_t(*c & 0xffffff);
        showColours();
    }
}

// Stretches the dialog to the real screen and centres it; the controls' fonts
// follow the width ratio.
void Form6::scaleToScreen()
{
    zr::scaleDialogToScreen(*this, zr::ControlFontRatio::Width);
}
