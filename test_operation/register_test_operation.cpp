#include "test_operation/register_test_operation.h"

#include "core/child_window.h"
#include "test_operation/doout_frm.h"
#include "test_operation/jogope2_frm.h"
#include "test_operation/jogope_frm.h"
#include "test_operation/motor_frm.h"
#include "test_operation/posope_frm.h"
#include "test_operation/stepsend_frm.h"

namespace tavrin {

void RegisterTestOperationWindows(WindowFactories& factories) {
  factories.add("jogope_frm", [](App& app) { return new jogope_frm(app); });
  factories.add("jogope2_frm", [](App& app) { return new jogope2_frm(app); });
  factories.add("posope_frm", [](App& app) { return new posope_frm(app); });
  factories.add("motor_frm", [](App& app) { return new motor_frm(app); });
  factories.add("doout_frm", [](App& app) { return new doout_frm(app); });
  factories.add("stepsend_frm", [](App& app) { return new stepsend_frm(app); });
}

}  // namespace tavrin
