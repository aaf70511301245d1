/*
 * Adds six factories to the given registry, one for each test-operation window class, each under a
 * name spelled exactly like the class it builds.
 */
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
  factories.add<jogope_frm>("jogope_frm");
  factories.add<jogope2_frm>("jogope2_frm");
  factories.add<posope_frm>("posope_frm");
  factories.add<motor_frm>("motor_frm");
  factories.add<doout_frm>("doout_frm");
  factories.add<stepsend_frm>("stepsend_frm");
}

}  // namespace tavrin
