/*
 * Turns key presses into character codes and writes completion results back into a line edit. A
 * caller gets the code from typedKeyOf, gives it to a completion with the state from boxTextOf,
 * and passes the result to typeCompleted.
 */
#include "reports/BoxKeys.h"

#include "ui/KeyFilters.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zr {

int typedKeyOf(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return KeyEnter;
    if (event->key() == Qt::Key_Backspace)
        return KeyBackspace;
    // Tested after Enter and Backspace, which keep their codes even with Ctrl or Alt held.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return -1;
    const QString t = event->text();
    if (t.size() != 1 || t.at(0).unicode() < 32 || t.at(0).unicode() == 127)
        return -1;
    // Code 233 passes as 233; code 321 gives 0.
    return t.at(0).unicode() <= 255 ? t.at(0).unicode() : 0;
}

BoxText boxTextOf(const QLineEdit* box)
{
    return {box->text(), box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(),
            int(box->selectedText().size())};
}

void typeCompleted(QLineEdit* box, const TypeAheadResult& r)
{
    // setText clears the undo history, so an unchanged text is left alone.
    if (r.box.text != box->text())
        box->setText(r.box.text);
    if (r.box.selLength > 0)
        box->setSelection(r.box.selStart, r.box.selLength);
    else
        box->setCursorPosition(r.box.selStart);
    if (r.key == KeyBackspace)
        box->backspace();
    else if (r.key > 0)
        box->insert(QString(QChar(r.key)));
}

} // namespace zr
