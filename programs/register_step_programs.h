#pragma once
// Makes the step-program windows known to the window manager by name.

namespace tavrin {

struct WindowFactories;

// prgope_frm (the run window), prgedit_frm (its editor) and autoope_frm (the
// automatic-start setting).
void RegisterStepProgramWindows(WindowFactories& factories);

}  // namespace tavrin
