/*
 * Adds the three alarm windows to the factory table, each under its own class name, so that each
 * can later be created from that name.
 */
#include "monitoring/register_alarm.h"

#include "core/child_window.h"
#include "monitoring/alarm_frm.h"
#include "monitoring/alarmdsp_frm.h"
#include "monitoring/alarmhis_frm.h"

namespace tavrin {

void RegisterAlarmWindows(WindowFactories& factories) {
  factories.add<alarm_frm>("alarm_frm");
  factories.add<alarmhis_frm>("alarmhis_frm");
  factories.add<alarmdsp_frm>("alarmdsp_frm");
}

}  // namespace tavrin
