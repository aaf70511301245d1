/*
 * Adds the status monitor, the high-speed monitor and the setting-value window to the factory
 * table, each under its class name.
 */
#include "monitoring/register_monitor.h"

#include "core/child_window.h"
#include "monitoring/highmoni_frm.h"
#include "monitoring/monidsp_frm.h"
#include "monitoring/setting_frm.h"

namespace tavrin {

void RegisterMonitorWindows(WindowFactories& factories) {
  factories.add<monidsp_frm>("monidsp_frm");
  factories.add<highmoni_frm>("highmoni_frm");
  factories.add<setting_frm>("setting_frm");
}

}  // namespace tavrin
