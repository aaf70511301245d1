#pragma once
// The point-program windows that the main window opens by name: the program data, the
// register window, the program test and the program monitor that the test opens.

namespace tavrin {

struct WindowFactories;

void RegisterPointProgramWindows(WindowFactories& factories);

}  // namespace tavrin
