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

bool fitsIn(const QString& text, const QFont& font, int width, int height, bool wrap)
{
    const QRect need = QFontMetrics(font).boundingRect(
        QRect(0, 0, width, 100000), (wrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop, text);
    return need.width() <= width && need.height() <= height;
}

// The room a control gives its caption: its width less what it draws beside
// the text, its height.
QSize captionRoom(const QWidget* w)
{
    const QStyle* style = w->style();
    if (qobject_cast<const QRadioButton*>(w))
        return {w->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                    - style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w),
                w->height()};
    if (qobject_cast<const QCheckBox*>(w))
        return {w->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                    - style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w),
                w->height()};
    if (qobject_cast<const QPushButton*>(w))
        return {w->width() - style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w)
                    - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w),
                w->height() - 4};
    return w->contentsRect().size();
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
        bool wrap = false;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->pixmap().isNull() || l->textFormat() == Qt::RichText)
                continue;
            text = l->text();
            wrap = l->wordWrap();
        } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
            text = static_cast<QAbstractButton*>(w)->text();
        } else {
            continue;
        }
        text = drawnText(text);
        if (text.trimmed().isEmpty())
            continue;
        const QSize room = captionRoom(w);
        QFont f = w->font();
        while (!fitsIn(text, f, room.width(), room.height(), wrap) && f.pointSizeF() - 0.5 >= SmallestPoints)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        if (f != w->font())
            w->setFont(f);
    }
}

} // namespace zr
