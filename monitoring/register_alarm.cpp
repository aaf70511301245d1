#include "monitoring/register_alarm.h"

#include "core/child_window.h"
#include "monitoring/alarm_frm.h"
#include "monitoring/alarmdsp_frm.h"
#include "monitoring/alarmhis_frm.h"

namespace tavrin {

void RegisterAlarmWindows(WindowFactories& factories) {
  factories.add("alarm_frm", [](App& app) { return new alarm_frm(app); });
  factories.add("alarmhis_frm", [](App& app) { return new alarmhis_frm(app); });
  factories.add("alarmdsp_frm", [](App& app) { return new alarmdsp_frm(app); });
}

}  // namespace tavrin
