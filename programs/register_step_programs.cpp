/*
 * Adds the three step-program window types to the factories, keyed by their class names, so that
 * each can later be opened by name.
 */
#include "programs/register_step_programs.h"

#include "core/child_window.h"
#include "programs/autoope_frm.h"
#include "programs/prgedit_frm.h"
#include "programs/prgope_frm.h"

namespace tavrin {

void RegisterStepProgramWindows(WindowFactories& factories) {
  factories.add<prgope_frm>("prgope_frm");
  factories.add<prgedit_frm>("prgedit_frm");
  factories.add<autoope_frm>("autoope_frm");
}

}  // namespace tavrin
