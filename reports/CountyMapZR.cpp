#include "reports/CountyMapZR.h"
#include "ui_CountyMapZR.h"

#include "app/Owner.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

using namespace zr;

namespace {

const QString kPictureFile = QStringLiteral("CountyMapZR.png");
const QString kLabelFile = QStringLiteral("CountyMapZR.txt");

// Each channel 0..253.
QRgb randomPaint()
{
    auto* random = QRandomGenerator::global();
    const int r = static_cast<int>(random->bounded(254));
    const int g = static_cast<int>(random->bounded(254));
    const int b = static_cast<int>(random->bounded(254));
    return qRgb(r, g, b);
}

} // namespace

CountyMapZR::CountyMapZR(Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui_(std::make_unique<Ui::CountyMapZR>())
{
    ui_->setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    QPalette white = ui_->Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui_->Picture1->setPalette(white);

    loadPicture();
    placeLabels();
    // The hint shows only while the log is empty.
    ui_->Label1->setVisible(owner_.log.LogCount <= 0);

    // One tick, once the window is shown and painted.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &CountyMapZR::Timer1_Timer);
    Timer1->start();
}

CountyMapZR::~CountyMapZR() = default;

// A missing or unreadable picture leaves the picture box plain.
void CountyMapZR::loadPicture()
{
    owner_.makeWorkDirCurrent();
    QImage image(owner_.workFile(kPictureFile));
    if (image.isNull())
        return;
    picture_ = image.convertToFormat(QImage::Format_RGB32);
    ui_->Picture1->setPixmap(QPixmap::fromImage(picture_));
}

// One invisible label per county, its tool tip the county's full name. No
// picture or no label table: no labels.
void CountyMapZR::placeLabels()
{
    labels_.assign(MapLabelCount, std::nullopt);
    if (picture_.isNull())
        return;
    QFile file(owner_.workFile(kLabelFile));
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const MapLabel& row : readMapLabels(file.readAll(), picture_.size())) {
        const QString name = CountyNameFromAbbrev(owner_.counties, row.abbrev);
        auto* label = new QLabel(ui_->Picture1);
        label->setObjectName(QStringLiteral("lblCounty_%1").arg(row.index));
        label->setGeometry(row.rect);
        label->setToolTip(name);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setAutoFillBackground(false);
        label->lower();
        labels_[row.index] = CountyLabel{row.rect, name};
    }
    ui_->Label1->raise();
}

void CountyMapZR::Timer1_Timer()
{
    Timer1->stop();
    ColourWorkedCounties();
}

// Only the labels that exist take part: the first CountyCount of them.
void CountyMapZR::ColourWorkedCounties()
{
    if (picture_.isNull() || !workedCounties)
        return;
    colourWorkedCounties(picture_, labels_, owner_.counties.CountyCount, workedCounties(),
                         randomPaint);
    ui_->Picture1->setPixmap(QPixmap::fromImage(picture_));
}
