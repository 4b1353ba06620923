#include "app/frmCorvaneLogo.h"
#include "ui_frmCorvaneLogo.h"

#include "app/Owner.h"
#include "logstore/DataFolders.h"
#include "ui/ResizeForm.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// The program's own pictures, drawn rather than shipped.
QImage logoPicture(QSize size)
{
    QImage pm(size, QImage::Format_RGB32);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x10, 0x2a, 0x5c));
    g.setColorAt(1, QColor(0x05, 0x0c, 0x1c));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(size.height() / 8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, size.height() / 4, size.width(), size.height() / 5), Qt::AlignCenter,
               QStringLiteral("Corvane Software"));
    f.setPixelSize(size.height() / 14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, size.height() / 2, size.width(), size.height() / 8), Qt::AlignCenter,
               QStringLiteral("ZR State QSO Party"));
    return pm;
}

// Drawn straight into its label when it first shows, at the label's size.
void paintVersion(QPainter& p, QSize size)
{
    p.fillRect(QRect(QPoint(0, 0), size), QColor(0xc0, 0xc0, 0x00));
    p.setPen(Qt::black);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(size.height() / 3);
    p.setFont(f);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Version 1.6"));
}

} // namespace

frmCorvaneLogo::frmCorvaneLogo(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(new Ui::frmCorvaneLogo),
      Timer1(new QTimer(this)), Timer2(new QTimer(this))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1900);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1100);
    connect(Timer1, &QTimer::timeout, this, &frmCorvaneLogo::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmCorvaneLogo::Timer2_Timer);
    // Clicks on the picture, and the paint of the program's own pictures.
    ui->Image1->installEventFilter(this);
    ui->Image2->installEventFilter(this);

    Timer1->start();
    Timer2->start();
    Form_Load();
    // Without the user's picture the logo is drawn on a worker thread while
    // the window is made and mapped, and the first paint takes it from
    // there: the fonts' set-up and the drawing no longer come before the
    // window. Drawing into an image away from the window's thread is safe.
    // Where no thread can be started, the paint draws it.
    if (ui->Image1->pixmap().isNull())
        logoDrawn_ = std::async(std::launch::async | std::launch::deferred, logoPicture, ui->Image1->size());
}

frmCorvaneLogo::~frmCorvaneLogo() { delete ui; }

QString frmCorvaneLogo::customPicturePath(zr::Owner& owner)
{
    QString base;
    zr::ResolveUserDataDir(base, zr::ProductFolderName, zr::SharedFolderName, owner.platform);
    return base + QStringLiteral("/Shared/splash.jpg");
}

void frmCorvaneLogo::Form_Load()
{
    // Centred, 170 twips above the middle; not scaled.
    const QSize screen = zr::screenSizePixels(this);
    const float lift = 170.0f / zr::TwipsPerPixel;
    move((screen.width() - width()) / 2,
         qRound(float(screen.height() - height()) / 2.0f - lift));

    // A picture that cannot be read counts as absent. Without one the image
    // readers are not even set up.
    const QString path = customPicturePath(owner_);
    const QImage custom = QFileInfo::exists(path) ? QImageReader(path).read() : QImage();
    if (!custom.isNull()) {
        ui->Image1->setPixmap(QPixmap::fromImage(custom));
        Timer1->stop();
        Timer1->setInterval(2700);
        Timer1->start();
        Timer2->stop();
    }
}

void frmCorvaneLogo::Timer1_Timer() { close(); }

void frmCorvaneLogo::Timer2_Timer() { ui->Image2->setVisible(true); }

void frmCorvaneLogo::Image1_Click() { close(); }

bool frmCorvaneLogo::eventFilter(QObject* watched, QEvent* event)
{
    // The program's own pictures; the user's picture is the label's own.
    if (event->type() == QEvent::Paint && watched == ui->Image1 && ui->Image1->pixmap().isNull()) {
        if (logoDrawn_.valid())
            logo_ = logoDrawn_.get();
        QPainter(ui->Image1).drawImage(0, 0, logo_);
        return true;
    }
    if (event->type() == QEvent::Paint && watched == ui->Image2) {
        QPainter p(ui->Image2);
        paintVersion(p, ui->Image2->size());
        return true;
    }
    if (watched == ui->Image1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
