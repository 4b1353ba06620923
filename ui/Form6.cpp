#include "ui/Form6.h"
#include "ui_Form6.h"

#include "app/Owner.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

Form6::Form6(zr::Owner& owner, QWidget* parent)
    : QDialog(parent), owner_(owner), ui(std::make_unique<Ui::Form6>())
{
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &Form6::Command3_Click);
    connect(ui->Command6, &QPushButton::clicked, this, &QWidget::hide);
    scaleToScreen();
    showColours();
}

Form6::~Form6() = default;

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
    paint(ui->Label1, owner_.prefs.WorkedColor);
    paint(ui->Label2, owner_.prefs.RemainingColor);
}

// The picker opens with black selected; Cancel keeps the colour already set.
void Form6::Command1_Click()
{
    if (!owner_.platform.dialogs)
        return;
    if (const auto c = owner_.platform.dialogs->chooseColor(this, 0)) {
        owner_.prefs.RemainingColor = std::int32_t(*c & 0xffffff);
        showColours();
    }
}

void Form6::Command3_Click()
{
    if (!owner_.platform.dialogs)
        return;
    if (const auto c = owner_.platform.dialogs->chooseColor(this, 0)) {
        owner_.prefs.WorkedColor = std::int32_t(*c & 0xffffff);
        showColours();
    }
}

// Stretches the dialog from the 9600 x 7200 twip design screen to the real
// screen and centres it. Labels, text boxes, buttons, list boxes, check
// boxes and images follow the screen ratios; all fonts but images' follow
// the width ratio; lines have their ends scaled.
void Form6::scaleToScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const double wr = area.width() * 15.0 / 9600.0;
    const double hr = area.height() * 15.0 / 7200.0;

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
                               || qobject_cast<QPushButton*>(c) || qobject_cast<QListWidget*>(c)
                               || qobject_cast<QCheckBox*>(c);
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
            it.font.setPointSizeF(it.font.pointSizeF() * wr);
            it.w->setFont(it.font);
        }
    }
}
