/*
 * Registers the four point-program windows with the window factories, each under its own class
 * name, so that the main window can open any of them by that name.
 */
#include "programs/register_point_programs.h"

#include "core/child_window.h"
#include "programs/indadr_frm.h"
#include "programs/prgope2_frm.h"
#include "programs/prgope3_frm.h"
#include "programs/prgtest_frm.h"

namespace tavrin {

void RegisterPointProgramWindows(WindowFactories& factories) {
  factories.add<prgope2_frm>("prgope2_frm");
  factories.add<indadr_frm>("indadr_frm");
  factories.add<prgtest_frm>("prgtest_frm");
  factories.add<prgope3_frm>("prgope3_frm");
}

}  // namespace tavrin
