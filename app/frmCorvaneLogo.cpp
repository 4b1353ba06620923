#include "app/frmCorvaneLogo.h"
#include "ui_frmCorvaneLogo.h"

#include "app/LogoPicture.h"
#include "app/Owner.h"
#include "logstore/DataFolders.h"
#include "ui/ResizeForm.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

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
    // The program's own picture needs no fonts: they are set up once it is
    // on the screen, while the logo stays up, for the windows after it.
    if (ui->Image1->pixmap().isNull())
        logo_ = zr::logoPicture();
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
        QPainter(ui->Image1).drawImage(0, 0, logo_);
        if (!fontsSetUp_) {
            fontsSetUp_ = true;
            // Once this frame has reached the screen.
            QTimer::singleShot(FontSetUpDelayMs, this, [] { (void)QFontMetrics(QFont(QStringLiteral("Arial"))).height(); });
        }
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
