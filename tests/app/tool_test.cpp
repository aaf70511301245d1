// The whole tool against the simulated amplifier over a pseudo-terminal: start-up from the
// registry, the menus, and windows polling the amplifier through the real serial port.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <thread>

#include "core/app.h"
#include "core/main_window.h"
#include "core/startup.h"
#include "core/window_manager.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/registry.h"
#include "platform/termios_serial_port.h"
#include "platform/ui_seams.h"
#include "tests/app/every_window.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"
#include "tests/support/wait.h"
#include "tools/ampsim/connect.h"

namespace tavrin {
namespace {

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() : amp(1, Installed(dir)), server(amp) {
    ampsim::InstallDefaultModels(amp);
    registry.set(kInstallationKey, "SystemFilePath", dir.path());
    registry.set("Ports", "Port1", server.devicePath());
    Platform p;
    p.port = &port;
    p.clock = &clock;
    p.boxes = &boxes;
    p.fileDialog = &fileDialog;
    p.help = &help;
    p.busy = &busy;
    p.registry = &registry;
    app = std::make_unique<App>(p);
    auto& f = app->state<WindowFactories>();
    test::RegisterEveryWindow(f);
    server.start();
  }
  ~ToolTest() override {
    started.main.reset();
    app.reset();
    server.stop();
  }
  static std::string Installed(const test::TempDir& d) {
    test::CopySampleInstallation(d.path());
    return d.path();
  }
  QWidget* window(const char* name) { return started.main->windows().findWindow(name); }
  QString shownText(const char* form, const char* label) {
    QWidget* w = window(form);
    auto* l = w ? w->findChild<QLabel*>(label) : nullptr;
    return l ? l->text() : QString();
  }
  // Requests the amplifier has received so far.
  std::size_t requests() {
    std::size_t n = 0;
    server.withAmplifier([&](ampsim::Amplifier& a) { n = a.log.size(); });
    return n;
  }

  test::TempDir dir;
  ampsim::Amplifier amp;
  ampsim::PtyServer server;
  SteadyClock clock;
  IniRegistry registry;
  TermiosSerialPort port{[this](int n) { return registry.portDevice(n); }};
  ScriptedMessageBoxes boxes;
  ScriptedFileDialog fileDialog;
  RecordingHelp help;
  NullBusyCursor busy;
  std::unique_ptr<App> app;
  StartupOutcome started;
};

TEST_F(ToolTest, StartsPollsTheStatusMonitorAndAnnouncesAnAlarm) {
  started = Main(*app, /*splashMs=*/0);
  ASSERT_NE(started.main, nullptr) << (boxes.shown.empty() ? "" : boxes.shown[0].text);
  EXPECT_TRUE(port.isOpen());
  EXPECT_TRUE(started.main->windowTitle().startsWith("TRV-A100 (Standard),9600bps"));

  started.main->submenu(3, 0)->trigger();  // Monitor > Status monitor
  test::RunEventsUntil([&] { return !shownText("monidsp_frm", "Label2(0)").isEmpty(); });
  QWidget* monitor = window("monidsp_frm");
  ASSERT_NE(monitor, nullptr);
  auto* value = monitor->findChild<QLabel*>("Label2(0)");
  ASSERT_NE(value, nullptr);
  EXPECT_FALSE(value->text().isEmpty());
  EXPECT_TRUE(boxes.shown.empty());

  server.withAmplifier([](ampsim::Amplifier& a) { a.raiseAlarm("37"); });
  test::RunEventsUntil([&] { return !boxes.shown.empty(); });
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.shown[0].code, "0004");
  EXPECT_EQ(boxes.shown[0].detail, "37");
  EXPECT_EQ(app->alarm.AlarmSeen, 1);

  started.main->submenu(4, 0)->trigger();  // Alarm > Current alarm
  // Every reply carries the alarm letter while it stands, so any exchange could announce it
  // again: two ticks of the status monitor (15 items each) give it ample chance.
  const std::size_t opened = requests();
  test::RunEventsUntil([&] { return requests() >= opened + 30; });
  ASSERT_NE(window("alarm_frm"), nullptr);
  EXPECT_EQ(app->alarm.AlarmWindowActive, 1);
  EXPECT_EQ(boxes.shown.size(), 1u);  // no second announcement of the same alarm

  EXPECT_TRUE(started.main->close());
  EXPECT_EQ(started.main->windows().loadedChildCount(), 0);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// Every menu item that names a window built into the tool opens it for every model kind that
// offers the item, with its load and opening exchange succeeding against the simulated
// amplifier of that kind.
class MenuItemsTest : public ::testing::TestWithParam<int> {};

TEST_P(MenuItemsTest, EveryOfferedItemOpensItsWindow) {
  const int kind = GetParam();
  test::Rig rig(kind);
  if (KindProfile(kind).isStation()) rig.app->core.StationNumber = 0;
  auto& f = rig.app->state<WindowFactories>();
  test::RegisterEveryWindow(f);
  test::FillUnitTables(*rig.app);
  mdimain_frm main(*rig.app);
  main.exitProgram = [] {};
  main.MDIForm_Load();
  ASSERT_EQ(main.LoadFailed, 0);
  main.show();
  int opened = 0;
  for (int menu = 2; menu <= 9; ++menu) {
    if (!main.topMenuEnabled(menu - 1)) continue;
    for (int item = 0; item < mdimain_frm::kItemCounts[menu - 1]; ++item) {
      if (!main.itemEnabled(menu, item)) continue;
      rig.boxes.clear();
      int before = main.windows().loadedChildCount();
      main.submenu(menu, item)->trigger();
      QApplication::processEvents();
      // Confirmations and notices may be asked; no failure may be reported.
      for (const auto& box : rig.boxes.shown) {
        EXPECT_TRUE(box.code != "0001" && box.code != "0002" && box.code != "0039" && box.code != "0062")
            << "kind " << kind << " submenu" << menu << "(" << item << "): " << box.code << " " << box.detail;
      }
      if (main.windows().loadedChildCount() == before) continue;  // not built into the tool
      ++opened;
      main.windows().closeAll();
      QApplication::processEvents();
    }
  }
  EXPECT_GT(opened, 3);
}
INSTANTIATE_TEST_SUITE_P(Kinds, MenuItemsTest, ::testing::Range(1, 14), test::KindName());

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// Pictures of the main window with each window open, for looking at the layouts:
//   TAVRIN_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run
//     build/test/tests/app/test_app --gtest_filter='ToolScreenshots*'
TEST(ToolScreenshots, EveryWindowOfAKind) {
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  if (!dir) GTEST_SKIP() << "set TAVRIN_SCREENSHOT_DIR to take the pictures";
  const int kind = std::getenv("TAVRIN_SCREENSHOT_KIND") ? std::atoi(std::getenv("TAVRIN_SCREENSHOT_KIND")) : 1;
  test::Rig rig(kind);
  rig.app->platform.manualTimers = false;  // the polling windows show their values
  auto& f = rig.app->state<WindowFactories>();
  test::RegisterEveryWindow(f);
  test::FillUnitTables(*rig.app);
  rig.app->core.TitleText = "Servo Amplifier Setup Software";
  mdimain_frm main(*rig.app);
  main.exitProgram = [] {};
  main.MDIForm_Load();
  main.resize(1100, 800);
  main.show();
  for (int menu = 2; menu <= 10; ++menu) {
    for (int item = 0; item < mdimain_frm::kItemCounts[menu - 1]; ++item) {
      if (!main.itemEnabled(menu, item) || !main.topMenuEnabled(menu - 1) || (menu == 10 && item == 0)) continue;
      int before = main.windows().loadedChildCount();
      main.submenu(menu, item)->trigger();
      for (int i = 0; i < 80; ++i) {  // long enough for the 200 ms polls to show values
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (main.windows().loadedChildCount() == before) continue;
      std::string name = main.windows().activeForm()->formName();
      if (name == "paramet_frm") {  // the editor is worth seeing filled
        if (auto* read = main.windows().activeForm()->findChild<QPushButton*>("Command3D1(2)")) read->click();
        QApplication::processEvents();
      }
      main.grab().save(QString("%1/%2-%3.png").arg(dir).arg(kind).arg(QString::fromStdString(name)));
      main.windows().closeAll();
      QApplication::processEvents();
    }
  }
}

}  // namespace
}  // namespace tavrin
