#include "ui/Form5.h"
#include "ui_Form5.h"

#include "logstore/Station.h"
#include "ui/DialogScaling.h"

#include <QFile>
#include <QPushButton>

Form5::Form5(zr::Station& station, QWidget* parent)
    : QDialog(parent), station_(station), ui(std::make_unique<Ui::Form5>())
{
    ui->setupUi(this);
    // Designer stores whole point sizes; the page's fonts are 9.75 and 8.25 pt.
    QFont textFont = ui->Text1->font();
    textFont.setPointSizeF(9.75);
    ui->Text1->setFont(textFont);
    QFont buttonFont = ui->Command1->font();
    buttonFont.setPointSizeF(8.25);
    ui->Command1->setFont(buttonFont);
    connect(ui->Command1, &QPushButton::clicked, this, &QWidget::hide);
    // The page opens on "Close": Enter or Space closes it; the text is only
    // read.
    ui->Text1->setReadOnly(true);
    ui->Command1->setDefault(true);
    ui->Command1->setFocus();

    scaleToScreen();

    // The help text, read whole; a missing file leaves the page empty.
    ui->Text1->setPlainText(QString());
    station_.makeWorkDirCurrent();
    QFile file(station_.workFile(QStringLiteral("ReadSQSO.txt")));
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromLatin1(file.readAll());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        ui->Text1->setPlainText(text);
    }
}

Form5::~Form5() = default;

// Stretches the page to the real screen and centres it; the controls' fonts
// follow the smaller screen ratio.
void Form5::scaleToScreen()
{
    zr::scaleDialogToScreen(*this, zr::ControlFontRatio::Smaller);
}
