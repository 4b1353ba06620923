/*
 * Turns a script string into a flat list of steps in one walk from left to right. A plain
 * character goes through keyOf; an opening mark is matched with its closing mark, and the text
 * between them is read as a key with modifiers, a pause or an action. Nothing is kept between
 * calls, and the first part that does not read ends the process through qFatal.
 */
#include "tests/support/KeyScript.h"

#include <QStringList>
#include <QtGlobal>

namespace zr::test {

namespace {

struct Named {
    const char* name;
    Qt::Key key;
    const char* text;
};
constexpr Named kNamed[] = {
    {"Left", Qt::Key_Left, ""},     {"Right", Qt::Key_Right, ""}, {"Up", Qt::Key_Up, ""},
    {"Down", Qt::Key_Down, ""},     {"Home", Qt::Key_Home, ""},   {"End", Qt::Key_End, ""},
    {"Delete", Qt::Key_Delete, ""}, {"Tab", Qt::Key_Tab, "\t"},   {"F1", Qt::Key_F1, ""},
};

struct Modifier {
    const char* name;
    Qt::KeyboardModifier flag;
};
constexpr Modifier kModifiers[] = {
    {"Shift", Qt::ShiftModifier}, {"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}, {"Meta", Qt::MetaModifier}};

bool namedKey(const QString& inside, ScriptStep& step)
{
    // "Ctrl+V" splits into "Ctrl" and "V": the last part is the key, and each part before it must
    // be a modifier. Splitting empty text still gives one empty part, so takeLast has something to
    // take and "<>" is refused as an unknown key.
    QStringList parts = inside.split(u'+');
    const QString last = parts.takeLast();
    for (const QString& m : parts) {
        bool found = false;
        for (const Modifier& mod : kModifiers)
            if (m == QLatin1String(mod.name)) {
                step.modifiers |= mod.flag;
                found = true;
            }
        if (!found)
            return false;
    }
    for (const Named& n : kNamed)
        if (last == QLatin1String(n.name)) {
            step.key = n.key;
            step.text = QString::fromLatin1(n.text);
            return true;
        }
    // A letter or digit with modifiers: its key with the text an X keyboard
    // sends (Ctrl+V a control character, Alt+L "l").
    if (last.size() == 1 && last.at(0).isLetterOrNumber() && last.at(0).unicode() < 128) {
        // For "Ctrl+V" c is "v", the key comes from "V", and the text is 118 - 97 + 1 = 22. Ctrl
        // with a digit keeps the digit itself as text.
        const QChar c = last.at(0).toLower();
        step.key = Qt::Key(c.toUpper().unicode());
        step.text = (step.modifiers & Qt::ControlModifier) && c.isLetter() ? QString(QChar(c.unicode() - 'a' + 1))
                                                                            : QString(c);
        return true;
    }
    return false;
}

} // namespace

ScriptStep keyOf(QChar c)
{
    ScriptStep step;
    step.text = QString(c);
    switch (c.unicode()) {
    case '\r':
        step.key = Qt::Key_Return;
        break;
    case 0x1b:
        step.key = Qt::Key_Escape;
        break;
    case '\b':
        step.key = Qt::Key_Backspace;
        break;
    default:
        // Qt numbers its ASCII keys by the upper-case character, so "a" and "A" both give
        // Qt::Key_A. Only the text tells them apart; no Shift is set for "A".
        step.key = Qt::Key(c.toUpper().unicode());
        break;
    }
    return step;
}

QList<ScriptStep> keyScript(const QString& script)
{
    QList<ScriptStep> steps;
    const auto fail = [&](qsizetype at, const char* what) {
        qFatal("key script: %s at %d of \"%s\"", what, int(at), qPrintable(script));
        return steps;
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        const QChar close = c == u'<' ? u'>' : c == u'[' ? u']' : c == u'{' ? u'}' : QChar();
        if (close.isNull()) {
            if (!c.isPrint() && c != u'\r' && c != QChar(0x1b) && c != u'\b')
                return fail(i, "a character that is no key");
            steps.append(keyOf(c));
            continue;
        }
        const qsizetype end = script.indexOf(close, i + 1);
        if (end < 0)
            return fail(i, "no closing mark");
        const QString inside = script.mid(i + 1, end - i - 1);
        ScriptStep step;
        if (c == u'<') {
            if (!namedKey(inside, step))
                return fail(i, "an unknown key");
        } else if (c == u'[') {
            bool ok = false;
            step.kind = ScriptStep::Kind::Gap;
            step.ms = inside.toInt(&ok);
            if (!ok || step.ms < 0)
                return fail(i, "a pause that is no number of milliseconds");
            // "[500][250]" leaves one Gap of 750. This branch moves i itself, because its continue
            // skips the assignment at the end of the loop.
            if (!steps.isEmpty() && steps.last().kind == ScriptStep::Kind::Gap) {
                steps.last().ms += step.ms;   // two in a row add up
                i = end;
                continue;
            }
        } else {
            step.kind = ScriptStep::Kind::Action;
            QStringList words = inside.split(u' ', Qt::SkipEmptyParts);
            bool numbered = false;
            // "{late 1000}" gives the action "late" with number 1000, and "{click}" leaves number
            // at -1. "{1000}" has no words left once its number is taken, so it fails below.
            const int n = words.isEmpty() ? 0 : words.last().toInt(&numbered);
            if (numbered) {
                step.number = n;
                words.removeLast();
            }
            if (words.isEmpty())
                return fail(i, "an action without words");
            step.action = words.join(u' ');
        }
        steps.append(step);
        // Stops on the closing mark; the loop's own ++i then steps past it.
        i = end;
    }
    return steps;
}

} // namespace zr::test
