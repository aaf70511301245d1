#include "monitoring/register_monitor.h"

#include "core/child_window.h"
#include "monitoring/highmoni_frm.h"
#include "monitoring/monidsp_frm.h"
#include "monitoring/setting_frm.h"

namespace tavrin {

void RegisterMonitorWindows(WindowFactories& factories) {
  factories.add("monidsp_frm", [](App& app) { return new monidsp_frm(app); });
  factories.add("highmoni_frm", [](App& app) { return new highmoni_frm(app); });
  factories.add("setting_frm", [](App& app) { return new setting_frm(app); });
}

}  // namespace tavrin
