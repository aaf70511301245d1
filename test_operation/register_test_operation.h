#pragma once
// The test-operation windows, by the names the main window's menu opens them with.

namespace tavrin {

struct WindowFactories;

void RegisterTestOperationWindows(WindowFactories& factories);

}  // namespace tavrin
