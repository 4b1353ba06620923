#pragma once
// Ending the modal windows that are open, for a close that cannot wait for
// the operator (the system ending the program).

namespace zr {

// Closes the innermost modal window that is open, as its close box would: a
// message box answers as its Esc button does (No, Cancel, or its one
// button), an input box or a file dialog as Cancel, a form as its own close
// handling decides. Its nested event loop ends once control is back in it.
// True when a modal window was open.
bool closeInnermostModalWindow();

} // namespace zr
