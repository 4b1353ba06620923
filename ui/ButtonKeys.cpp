/*
 * Puts one event filter on the application object, where it sees key presses before their
 * receivers do and turns a plain Enter on a focused push button into a click.
 */
#include "ui/ButtonKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace zr {

namespace {

class EnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // The keypad's Enter carries KeypadModifier, so that bit is ignored; Ctrl, Shift or Alt
        // with Enter passes through.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible())
            return false;
        // A key held down presses the button once.
        if (!key->isAutoRepeat())
            button->click();
        // Repeats are swallowed too, or a held key would go on to the button's own handling.
        return true;
    }
};

} // namespace

void installEnterPressesButtons()
{
    static const QString name = QStringLiteral("zrEnterPressesButtons");
    QCoreApplication* app = QCoreApplication::instance();
    // The named child of the application marks the rule as installed.
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* rule = new EnterPressesButtons(app);
    rule->setObjectName(name);
    app->installEventFilter(rule);
}

} // namespace zr
