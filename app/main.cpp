// tavrin5k: the set-up, monitoring and test tool for the servo amplifier.
#include <QApplication>

#include "core/app.h"
#include "core/child_window.h"
#include "core/main_window.h"
#include "core/register_core.h"
#include "core/startup.h"
#include "graphs/register_graphs.h"
#include "io_signals/register_io_signals.h"
#include "test_operation/register_test_operation.h"
#include "monitoring/register_alarm.h"
#include "monitoring/register_diagnosis.h"
#include "monitoring/register_monitor.h"
#include "parameters/register_parameters.h"
#include "position_tables/register_position_tables.h"
#include "programs/register_step_programs.h"
#include "programs/register_point_programs.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/message_boxes.h"
#include "platform/modal_runner.h"
#include "platform/registry.h"
#include "platform/termios_serial_port.h"
#include "platform/ui_seams.h"

int main(int argc, char** argv) {
  tavrin::ToolApplication qapp(argc, argv);
  QApplication::setApplicationName("tavrin5k");
  tavrin::InstallQtTranslations();

  tavrin::IniRegistry registry;
  // The registry is loaded before the port is built because the port asks it, through the lambda
  // below, for the device of a port number; declared first, it also outlives the port.
  registry.load(tavrin::IniRegistry::defaultPath());
  tavrin::SteadyClock clock;
  tavrin::TermiosSerialPort port([&registry](int n) { return registry.portDevice(n); });
  tavrin::QtMessageBoxes boxes;
  tavrin::QtFileDialog fileDialog;
  tavrin::SystemPrinter printer;
  tavrin::DesktopHelp help;
  tavrin::QtBusyCursor busy;
  tavrin::QtModalRunner modal;

  // Platform only points at these locals, which outlive the App declared after them;
  // screenHeightOverride stays 0, so sizing uses the real screen, and manualTimers stays false, so
  // window timers fire by themselves.
  tavrin::Platform platform;
  platform.port = &port;
  platform.clock = &clock;
  platform.boxes = &boxes;
  platform.fileDialog = &fileDialog;
  platform.printer = &printer;
  platform.help = &help;
  platform.busy = &busy;
  platform.registry = &registry;
  platform.modal = &modal;
  tavrin::App app(platform);

  // Every registration fills the one WindowFactories instance the App creates on first use, and
  // all of them happen before Main starts the application.
  auto& windows = app.state<tavrin::WindowFactories>();
  tavrin::RegisterCoreWindows(windows);
  tavrin::RegisterAlarmWindows(windows);
  tavrin::RegisterGraphWindows(windows);
  tavrin::RegisterIoSignalWindows(windows);
  tavrin::RegisterTestOperationWindows(windows);
  tavrin::RegisterDiagnosisWindows(windows);
  tavrin::RegisterMonitorWindows(windows);
  tavrin::RegisterParameterWindows(windows);
  tavrin::RegisterPositionTableWindows(windows);
  tavrin::RegisterStepProgramWindows(windows);
  tavrin::RegisterPointProgramWindows(windows);

  tavrin::StartupOutcome started = tavrin::Main(app);
  // Without a main window start-up has ended, so its exit code is returned and no event loop is
  // entered.
  if (!started.main) return started.exitCode;
  tavrin::OpenMenuBarOnF10(started.main.get());
  return qapp.exec();
}
