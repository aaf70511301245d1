#pragma once
// The diagnosis windows by name: motor information, power-on counters, software number,
// reasons for no rotation, absolute position data, load inertia, VC automatic offset and
// the memory monitor.

namespace tavrin {

struct WindowFactories;

void RegisterDiagnosisWindows(WindowFactories& factories);

}  // namespace tavrin
