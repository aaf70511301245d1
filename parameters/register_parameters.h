#pragma once
// Makes the parameter windows known to the window manager by name.

namespace tavrin {

struct WindowFactories;

// paramet_frm (the parameter editor) and paralist_frm (the changed-parameter list).
void RegisterParameterWindows(WindowFactories& factories);

}  // namespace tavrin
