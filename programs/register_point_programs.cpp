#include "programs/register_point_programs.h"

#include "core/child_window.h"
#include "programs/indadr_frm.h"
#include "programs/prgope2_frm.h"
#include "programs/prgope3_frm.h"
#include "programs/prgtest_frm.h"

namespace tavrin {

void RegisterPointProgramWindows(WindowFactories& factories) {
  factories.add("prgope2_frm", [](App& app) -> ChildForm* { return new prgope2_frm(app); });
  factories.add("indadr_frm", [](App& app) -> ChildForm* { return new indadr_frm(app); });
  factories.add("prgtest_frm", [](App& app) -> ChildForm* { return new prgtest_frm(app); });
  factories.add("prgope3_frm", [](App& app) -> ChildForm* { return new prgope3_frm(app); });
}

}  // namespace tavrin
