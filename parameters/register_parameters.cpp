#include "parameters/register_parameters.h"

#include "core/child_window.h"
#include "parameters/paralist_frm.h"
#include "parameters/paramet_frm.h"

namespace tavrin {

void RegisterParameterWindows(WindowFactories& factories) {
  factories.add("paramet_frm", [](App& app) { return new paramet_frm(app); });
  factories.add("paralist_frm", [](App& app) { return new paralist_frm(app); });
}

}  // namespace tavrin
