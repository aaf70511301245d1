#pragma once
namespace tavrin {
struct WindowFactories;
// The windows of the application core: settings dialogs, version and help-text windows.
void RegisterCoreWindows(WindowFactories& factories);
}  // namespace tavrin
