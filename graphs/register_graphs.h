#pragma once
// The windows of the waveform graphs, by the names the menus and other windows open them.

namespace tavrin {

struct WindowFactories;

// graph_frm (Monitor menu) and almgraph_frm (the alarm-time data window).
void RegisterGraphWindows(WindowFactories& factories);

}  // namespace tavrin
