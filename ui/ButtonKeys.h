#pragma once
// Enter on a focused command button presses it, in every window, as the
// operator who tabs to a button expects: Return and the keypad's Enter click
// a push button that has the keyboard focus. Enter in a text box, and
// anywhere else, goes on as before.

namespace zr {

// Installs the rule once for the whole program; call after the QApplication
// exists.
void installEnterPressesButtons();

} // namespace zr
