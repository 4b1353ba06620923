#include "ui/CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace zr {

namespace {

constexpr double SmallestPoints = 6.0;

// The caption as drawn: a single "&" marks the mnemonic and takes no room.
QString drawnText(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

// Whether a label, option button or check box shows its caption whole in its
// font, by Qt's own figure for the size the caption needs: what the style
// draws beside the text (the indicator, the label margins) included. A label
// that wraps needs its longest word on a line and the lines its width makes.
bool captionFits(const QWidget* w)
{
    const auto* l = qobject_cast<const QLabel*>(w);
    const QSize need = l && l->wordWrap() ? QSize(l->minimumSizeHint().width(), l->heightForWidth(l->width()))
                                          : w->sizeHint();
    return need.width() <= w->width() && need.height() <= w->height();
}

// The room a push button gives its caption: its width less its frame and
// margins, its height less the frame.
QSize captionRoom(const QPushButton* b)
{
    const QStyle* style = b->style();
    return {b->width() - style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b),
            b->height() - 4};
}

} // namespace

void wrapButtonCaption(QPushButton* button)
{
    const QString whole = button->text();
    const QSize room = captionRoom(button);
    const QFontMetrics fm(button->font());
    if (fm.horizontalAdvance(drawnText(whole)) <= room.width())
        return;
    const int lines = std::max(1, room.height() / fm.lineSpacing());
    QStringList out;
    for (const QString& word : whole.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = out.isEmpty() ? word : out.last() + QLatin1Char(' ') + word;
        if (!out.isEmpty() && (fm.horizontalAdvance(drawnText(longer)) <= room.width() || out.size() == lines))
            out.last() = longer;
        else
            out << word;
    }
    button->setText(out.join(QLatin1Char('\n')));
    if (button->accessibleName().isEmpty())
        button->setAccessibleName(drawnText(whole));
}

void fitCaptions(QWidget* window)
{
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull() || l->textFormat() == Qt::RichText)
                continue;
            text = l->text();
        } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
            text = static_cast<QAbstractButton*>(w)->text();
        } else {
            continue;
        }
        if (drawnText(text).trimmed().isEmpty())
            continue;
        QFont f = w->font();
        while (!captionFits(w) && f.pointSizeF() - 0.5 >= SmallestPoints) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            w->setFont(f);
        }
    }
}

} // namespace zr
