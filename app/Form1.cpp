/*
 * Forwards logging calls to the window that target() picks and stores the band-map flag in its own
 * form's label. The pick is made afresh on every call, so no window pointer is held that an unload
 * could leave dangling.
 */
#include "app/Form1.h"

#include "app/Owner.h"
#include "logging/LoggingWindow.h"
#include "logstore/Preferences.h"
#include "ui_Form1.h"

#include <QLabel>
#include <QLineEdit>

Form1::Form1(zr::Owner& owner, QWidget* parent)
    : QWidget(parent), owner_(owner), ui_(std::make_unique<Ui::Form1>())
{
    ui_->setupUi(this);
    QFont f(QStringLiteral("MS Sans Serif"));
    // Liberation Sans stands in where MS Sans Serif is not installed.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(8.25);
    setFont(f);
    connect(ui_->txtCall, &QLineEdit::textChanged, this, &Form1::txtCall_Change);
    connect(ui_->txtDX, &QLineEdit::textChanged, this, &Form1::txtDX_Change);
}

// Defined here because unique_ptr needs the complete Ui::Form1 to delete it.
Form1::~Form1() = default;

LoggingWindow* Form1::target()
{
    if (owner_.prefs.IsOutOfState != 0)
        return owner_.window<Outfrm>();
    return owner_.window<Infrm>();
}

void Form1::SavePref() { zr::SavePreferences(owner_); }

void Form1::BandFreqConversion(float& frequencyValue) { target()->BandFreqConversion(frequencyValue); }

void Form1::ModeSelection(QString& strMode) { target()->ModeSelection(strMode); }

void Form1::PacketResize() { target()->PacketResize(); }

void Form1::DisplayBandMapLabels() { target()->DisplayBandMapLabels(); }

void Form1::BandMapSpots(QString& qDXSpotCall, QString& qDXSpotFreq, QString& qDXSpotRecord)
{
    target()->BandMapSpots(qDXSpotCall, qDXSpotFreq, qDXSpotRecord);
}

QLabel* Form1::lblDX() const { return ui_->lblDX; }

// isVisible() would stay false while the form is hidden, whatever was set.
bool Form1::bandMapFlag() const { return !ui_->lblDX->isHidden(); }

void Form1::setBandMapFlag(bool on) { ui_->lblDX->setVisible(on); }
