#pragma once
// Typing into the dialogs' boxes through the key filters and completions:
// the character code a key press types, and a completion's result written
// back into a box.

#include "ui/TypeAhead.h"

class QKeyEvent;
class QLineEdit;

namespace zr {

// The character code a key press types: Enter 13, Backspace 8, a printable
// Latin-1 character its code. A character the log cannot hold gives 0 (the
// key is dropped); keys that type nothing (arrows, Tab, Delete, Ctrl and Alt
// combinations) give -1 and go on untouched.
int typedKeyOf(const QKeyEvent* event);

// The box's text, caret and selection as the completions read them.
BoxText boxTextOf(const QLineEdit* box);

// Shows a completion's result in the box, then types the key still to be
// typed there (Backspace removes, a character replaces the selection).
void typeCompleted(QLineEdit* box, const TypeAheadResult& r);

} // namespace zr
