#pragma once
// The tests' one notation for keys typed as an operator types them, read in
// one place (keyScript):
//
//   a printable character   its key: "a" the A key, " " Space, "/" the slash
//   "\r" "\x1b" "\b"        Enter, Esc, Backspace
//   "<Name>"                a named key, with any modifiers before it:
//                           "<Left>", "<Delete>", "<Tab>", "<Alt+L>", "<Ctrl+V>"
//   "[ms]"                  the next key comes ms milliseconds after the key
//                           before, in place of the pace ("[1000]" a full
//                           pause); two in a row add up
//   "{words}", "{words n}"  something the test itself does at that point,
//                           named in words with a number after them if it
//                           needs one ("{click}", "{late 1000}"); each test
//                           says what its own words do
//
// "<", "[" and "{" always open one of these; every other character is its
// key. A script that does not read is a failure of the test that wrote it.

#include <QList>
#include <QString>
#include <Qt>

namespace zr::test {

struct ScriptStep {
    enum class Kind { Key, Gap, Action };
    Kind kind = Kind::Key;
    // Kind::Key
    Qt::Key key = Qt::Key_unknown;
    QString text;                       // what the key types ("\r" Enter); empty for Left, Delete
    Qt::KeyboardModifiers modifiers;
    // Kind::Gap
    int ms = 0;
    // Kind::Action
    QString action;                     // its words
    int number = -1;                    // the number after them; -1 none

    bool is(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        return kind == Kind::Key && key == k && modifiers == m;
    }
};

// The steps of a script, in order. A script that does not read stops the
// test run, saying where.
QList<ScriptStep> keyScript(const QString& script);

// The step of one character as the notation reads it alone ("\r" Enter).
ScriptStep keyOf(QChar c);

} // namespace zr::test
