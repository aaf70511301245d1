/*
 * Adds a factory for each of the four position data windows under its class name, so that the
 * window manager can create each window by that name.
 */
#include "position_tables/register_position_tables.h"

#include "core/child_window.h"
#include "position_tables/posblock_frm.h"
#include "position_tables/posvk7dx_frm.h"
#include "position_tables/spdblock_frm.h"
#include "position_tables/teaching_frm.h"

namespace tavrin {

void RegisterPositionTableWindows(WindowFactories& factories) {
  factories.add<posblock_frm>("posblock_frm");
  factories.add<spdblock_frm>("spdblock_frm");
  factories.add<teaching_frm>("teaching_frm");
  factories.add<posvk7dx_frm>("posvk7dx_frm");
}

}  // namespace tavrin
