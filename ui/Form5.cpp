#include "ui/Form5.h"
#include "ui_Form5.h"

#include "app/Owner.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <algorithm>

Form5::Form5(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::Form5>())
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

    scaleToScreen();

    // The help text, read whole; a missing file leaves the page empty.
    ui->Text1->setPlainText(QString());
    owner_.makeWorkDirCurrent();
    QFile file(owner_.workFile(QStringLiteral("ReadSQSO.txt")));
    if (file.open(QIODevice::ReadOnly)) {
        QString text = QString::fromLatin1(file.readAll());
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        ui->Text1->setPlainText(text);
    }
}

Form5::~Form5() = default;

// Stretches the page from the 9600 x 7200 twip design screen to the real
// screen and centres it. Labels, text boxes, buttons, list boxes and images
// follow the screen ratios; their fonts the smaller ratio, the page's own
// font the width ratio; lines have their ends scaled.
void Form5::scaleToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const double wr = area.width() * 15.0 / 9600.0;
    const double hr = area.height() * 15.0 / 7200.0;
    const double fontRatio = float(wr) <= float(hr) ? wr : hr;

    struct Item {
        QWidget* w;
        QFont font;
        bool scalesFont;
    };
    QList<Item> items;
    for (QWidget* c : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* frame = qobject_cast<QFrame*>(c);
        const bool line = frame && (frame->frameShape() == QFrame::HLine
                                    || frame->frameShape() == QFrame::VLine);
        const bool image = qobject_cast<QLabel*>(c) && !static_cast<QLabel*>(c)->pixmap().isNull();
        const bool takesPart = qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c)
                               || qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c)
                               || qobject_cast<QPushButton*>(c) || qobject_cast<QListWidget*>(c);
        if (takesPart || line)
            items.append({c, c->font(), takesPart && !image});
    }

    const QSize size(qRound(width() * wr), qRound(height() * hr));
    resize(size);
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    QFont own = font();
    own.setPointSizeF(own.pointSizeF() * wr);
    setFont(own);

    for (Item& it : items) {
        const QRect g = it.w->geometry();
        it.w->setGeometry(qRound(g.x() * wr), qRound(g.y() * hr), qRound(g.width() * wr),
                          qRound(g.height() * hr));
        if (it.scalesFont) {
            it.font.setPointSizeF(it.font.pointSizeF() * fontRatio);
            it.w->setFont(it.font);
        }
    }
}
