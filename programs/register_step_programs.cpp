#include "programs/register_step_programs.h"

#include "core/child_window.h"
#include "programs/autoope_frm.h"
#include "programs/prgedit_frm.h"
#include "programs/prgope_frm.h"

namespace tavrin {

void RegisterStepProgramWindows(WindowFactories& factories) {
  factories.add("prgope_frm", [](App& app) { return new prgope_frm(app); });
  factories.add("prgedit_frm", [](App& app) { return new prgedit_frm(app); });
  factories.add("autoope_frm", [](App& app) { return new autoope_frm(app); });
}

}  // namespace tavrin
