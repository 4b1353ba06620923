/*
 * Lets the operator try the rig by hand through the rig control window. One button writes the
 * typed command straight to that window's port, the other passes a typed frequency to its
 * ChangeFrequency. Both do nothing while that window is not loaded.
 */
#include "rig/frmFrequencyTest.h"
#include "ui_frmFrequencyTest.h"

#include "app/Owner.h"
#include "keying/KeyerScaling.h"
#include "platform/SerialPort.h"
#include "rig/HexText.h"
#include "rig/RigControlfrm.h"

#include <QGuiApplication>
#include <QScreen>

frmFrequencyTest::frmFrequencyTest(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::frmFrequencyTest>())
{
    ui->setupUi(this);
    setFixedSize(size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The fixed size set above would block the scaling, so the limits are lifted, the window
        // is scaled and the new size is fixed again. Without a screen the designed size stays.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        zr::scaleKeyerWindow(*this, screen->geometry(), true);
        setFixedSize(size());
    }
    connect(ui->Command1, &QPushButton::clicked, this, &frmFrequencyTest::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &frmFrequencyTest::Command2_Click);
    ui->Text2->setText(QStringLiteral("28.475"));
}

frmFrequencyTest::~frmFrequencyTest() = default;

void frmFrequencyTest::Command1_Click()
{
    if (!owner_.isLoaded<RigControlfrm>())
        return;
    zr::SerialPort* port = owner_.window<RigControlfrm>()->port();
    const QString text = ui->Text1->text().trimmed();
    const QByteArray bytes =
        ui->Check1->isChecked() ? zr::HexTextToBytes(text) : text.toLatin1();
    // An empty command, or hex text that yields no bytes, ends here before the port is touched.
    if (bytes.isEmpty() || !port || !port->isOpen())
        return;
    port->write(bytes);   // a failure sends nothing, silently
}

void frmFrequencyTest::Command2_Click()
{
    bool ok = false;
    float mhz = ui->Text2->text().trimmed().toFloat(&ok);
    // Only the number's form is checked here; its range is not.
    if (!ok || !owner_.isLoaded<RigControlfrm>())
        return;
    owner_.window<RigControlfrm>()->ChangeFrequency(mhz);
}
