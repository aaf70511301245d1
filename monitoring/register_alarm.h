#pragma once
// Registers the alarm windows: current alarm, alarm history and alarm-time data.

namespace tavrin {

struct WindowFactories;

void RegisterAlarmWindows(WindowFactories& factories);

}  // namespace tavrin
