/*
 * Scales a dialog in two passes. The first records the direct children that take part, with their
 * fonts; the second, after the dialog itself has its new size, place and font, applies the ratios
 * to them. Each call multiplies the current sizes, so a dialog must be scaled only once.
 */
#include "ui/DialogScaling.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

namespace zr {

void scaleDialogToScreen(QWidget& dialog, ControlFontRatio controlFonts)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // At 15 twips a pixel the design screen is 640 x 480, so a 1280 x 720 screen gives wr = 2.0
    // and hr = 1.5.
    const double wr = area.width() * 15.0 / 9600.0;
    const double hr = area.height() * 15.0 / 7200.0;
    const double smaller = float(wr) <= float(hr) ? wr : hr;   // compared in single precision
    const double fontRatio = controlFonts == ControlFontRatio::Width ? wr : smaller;

    struct Item {
        QWidget* w;
        QFont font;
        bool scalesFont;
    };
    // Fonts are copied before the dialog's own font changes: a child that inherits it would
    // otherwise be scaled twice.
    QList<Item> items;
    for (QWidget* c : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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

    const QSize size(qRound(dialog.width() * wr), qRound(dialog.height() * hr));
    dialog.resize(size);
    // The area's origin is added because the primary screen need not start at 0,0.
    dialog.move(area.x() + (area.width() - size.width()) / 2,
                area.y() + (area.height() - size.height()) / 2);
    QFont own = dialog.font();
    own.setPointSizeF(own.pointSizeF() * wr);
    dialog.setFont(own);

    for (Item& it : items) {
        // Child geometry is relative to the dialog, so moving the dialog has not altered it.
        const QRect g = it.w->geometry();
        it.w->setGeometry(qRound(g.x() * wr), qRound(g.y() * hr), qRound(g.width() * wr),
                          qRound(g.height() * hr));
        if (it.scalesFont) {
            it.font.setPointSizeF(it.font.pointSizeF() * fontRatio);
            it.w->setFont(it.font);
        }
    }
}

} // namespace zr
