/*
 * Restricts what line edits accept, in two layers. KeyFilter sees typed characters before the box
 * does and can swallow or upper-case them, while QuoteFilter removes double quotes from the
 * resulting text, pasted text included. filterBox attaches the validator to every box it is given,
 * and the key filter only when there is something to check or convert.
 */
#include "keying/BoxFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zr {

QString QuoteFilter::strip(const QString& text, int* pos)
{
    QString out;
    out.reserve(text.size());
    int newPos = pos ? *pos : 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'"') {
            // Only quotes before the cursor move it: a"b"c with the cursor at 4 becomes abc with
            // the cursor at 2.
            if (pos && i < *pos)
                --newPos;
            continue;
        }
        out.append(text.at(i));
    }
    if (pos)
        *pos = newPos;
    return out;
}

QValidator::State QuoteFilter::validate(QString& input, int& pos) const
{
    if (input.contains(u'"'))
        input = strip(input, &pos);
    return Acceptable;
}

KeyFilter::KeyFilter(QLineEdit* box, std::function<bool(QChar)> allowed, bool upper)
    : QObject(box), box_(box), allowed_(std::move(allowed)), upper_(upper)
{
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;   // shortcuts (paste among them) go to the box
    const QString text = key->text();
    // Backspace, Enter and keys without text must still reach the box.
    if (text.size() != 1 || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7f)
        return false;
    const QChar c = text.at(0);
    // The test sees the character as typed, so it must accept lowercase letters even when they are
    // to be upper-cased.
    if (allowed_ && !allowed_(c))
        return true;
    if (upper_ && c >= u'a' && c <= u'z') {
        // insert replaces any selection, as typing would; returning true then keeps the lowercase
        // original out.
        box_->insert(QString(c.toUpper()));
        return true;
    }
    return false;
}

void filterBox(QLineEdit* box, std::function<bool(QChar)> allowed, TypedCase c)
{
    box->setValidator(new QuoteFilter(box));
    if (allowed || c == TypedCase::Upper)
        box->installEventFilter(new KeyFilter(box, std::move(allowed), c == TypedCase::Upper));
}

bool isBoxLeft(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    // Opening a popup or switching windows does not count as leaving the box.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isDigitOrColon(QChar c) { return isDigit(c) || c == u':'; }
// The range from - to 9 also takes in the point and the slash.
bool isWordSpaceChar(QChar c) { return (c >= u'-' && c <= u'9') || c == u':'; }
bool isDigitOrPoint(QChar c) { return isDigit(c) || c == u'.'; }

} // namespace zr
