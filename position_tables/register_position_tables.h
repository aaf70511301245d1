#pragma once
// Makes the position data windows known to the window manager by name.

namespace tavrin {

struct WindowFactories;

// posblock_frm (position blocks), spdblock_frm (speed blocks), teaching_frm (teaching) and
// posvk7dx_frm (the point table).
void RegisterPositionTableWindows(WindowFactories& factories);

}  // namespace tavrin
