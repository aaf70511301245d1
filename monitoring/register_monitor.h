#pragma once
// The status monitor, the high-speed monitor and the setting-value window, by name.

namespace tavrin {

struct WindowFactories;

void RegisterMonitorWindows(WindowFactories& factories);

}  // namespace tavrin
