/*
 * The busy-window rig and the exit tests call both helpers, in this order, on the app's state
 * before they build the main window and call its MDIForm_Load.
 */
#pragma once
// The tool's windows as the executable registers them, and the unit tables start-up fills.

#include "core/app.h"
#include "core/child_window.h"
#include "core/register_core.h"
#include "graphs/register_graphs.h"
#include "io_signals/register_io_signals.h"
#include "monitoring/register_alarm.h"
#include "monitoring/register_diagnosis.h"
#include "monitoring/register_monitor.h"
#include "parameters/register_parameters.h"
#include "position_tables/register_position_tables.h"
#include "programs/register_point_programs.h"
#include "programs/register_step_programs.h"
#include "test_operation/register_test_operation.h"

namespace tavrin::test {

// Fills the one WindowFactories object the rig takes from the app's state, one call per window
// group; what each group adds lies in its own Register function.
inline void RegisterEveryWindow(WindowFactories& f) {
  RegisterCoreWindows(f);
  RegisterAlarmWindows(f);
  RegisterGraphWindows(f);
  RegisterDiagnosisWindows(f);
  RegisterMonitorWindows(f);
  RegisterParameterWindows(f);
  RegisterPositionTableWindows(f);
  RegisterIoSignalWindows(f);
  RegisterTestOperationWindows(f);
  RegisterStepProgramWindows(f);
  RegisterPointProgramWindows(f);
}

// Each unit-name list is assigned as a whole, so a second call leaves the same lists.
inline void FillUnitTables(App& app) {
  app.core.SpeedUnitNames = {"m/min", "m/sec", "deg/min"};
  app.core.LengthUnitNames = {"mm", "inch"};
  app.core.FeedUnitNames = {"mm/min", "inch/min"};
}

}  // namespace tavrin::test
