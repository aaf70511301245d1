#pragma once
// The I/O signal windows by name: the DI/DO status displays, the function-signal display and
// the two pin function assignment windows.

namespace tavrin {

struct WindowFactories;

void RegisterIoSignalWindows(WindowFactories& factories);

}  // namespace tavrin
