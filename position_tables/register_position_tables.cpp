#include "position_tables/register_position_tables.h"

#include "core/child_window.h"
#include "position_tables/posblock_frm.h"
#include "position_tables/posvk7dx_frm.h"
#include "position_tables/spdblock_frm.h"
#include "position_tables/teaching_frm.h"

namespace tavrin {

void RegisterPositionTableWindows(WindowFactories& factories) {
  factories.add("posblock_frm", [](App& app) { return new posblock_frm(app); });
  factories.add("spdblock_frm", [](App& app) { return new spdblock_frm(app); });
  factories.add("teaching_frm", [](App& app) { return new teaching_frm(app); });
  factories.add("posvk7dx_frm", [](App& app) { return new posvk7dx_frm(app); });
}

}  // namespace tavrin
