/*
 * Startup and the core settings windows are driven end to end through a test rig that supplies the
 * registry, the data files, a simulated serial port, a clock and recorded message boxes.
 * StartupTest prepares the registry and sysfix.dat, then start() runs Main and the pending Qt
 * events, and each test checks the resulting CoreState, the port and the messages shown.
 * SettingsDialogTest shows single windows through a WindowRig instead. It checks the system,
 * station and class dialogs, the version window and the help window against the files they read
 * and write.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/main_window.h"
#include "core/register_core.h"
#include "core/serial_link.h"
#include "core/settings_dialogs.h"
#include "core/version_window.h"
#include "platform/registry.h"
#include "platform/termios_serial_port.h"
#include "tests/support/cases.h"
#include "tests/support/window_rig.h"

namespace tavrin {
namespace {

using test::ReadFile;
using test::WriteFile;

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    rig.port.close();
    rig.port.triedPorts.clear();
    rig.app->core = CoreState{};
    // Drops the trailing separator of the install directory; PathAlreadyEndingInSeparatorIsKept
    // overwrites this value with the full path.
    setRegistry("SystemFilePath", rig.install().substr(0, rig.install().size() - 1));
    auto& f = rig.app->state<WindowFactories>();
    RegisterCoreWindows(f);
    // Added after RegisterCoreWindows so that this counting factory is the one used for
    // "prgope_frm".
    f.add("prgope_frm", [this](App& app) {
      ++runWindowShown;
      return new ChildForm(app, "prgope_frm");
    });
  }
  void setRegistry(const std::string& name, const std::string& value) {
    rig.registry.set(kInstallationKey, name, value);
  }
  // Writes the four sysfix.dat values as two-digit lines with CR LF. For example, setSysfix(1, 2,
  // 1, 2) gives "01\r\n02\r\n01\r\n02\r\n", which is kind, baud, port and class in that order.
  void setSysfix(int kind, int baud, int port, int cls) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d\r\n%02d\r\n%02d\r\n%02d\r\n", kind, baud, port, cls);
    WriteFile(rig.file("sysfix.dat"), text);
  }
  // Runs the queued events after Main so that windows opened or closed later in the event loop are
  // in place before the test checks them.
  StartupOutcome start() {
    StartupOutcome out = Main(*rig.app);
    QApplication::processEvents();
    return out;
  }
  test::Rig rig;
  int runWindowShown = 0;
};

TEST_F(StartupTest, ReadsRegistrySettingsAndOpensThePort) {
  setRegistry("SystemFontName", "DejaVu Sans");
  setRegistry("UserCorp", "Example Works");
  // Kind 1, baud code 2, port 1, class 2; the test expects the port to be set to "19200,E,8,1" and
  // the class letter "M".
  setSysfix(1, 2, 1, 2);
  // The rig clock is read before and after startup so the splash screen's wait can be measured in
  // clock milliseconds.
  auto t0 = rig.clock.nowMs();
  StartupOutcome out = start();
  ASSERT_NE(out.main, nullptr);
  const CoreState& c = rig.app->core;
  EXPECT_EQ(c.SystemFilePath, rig.install());
  EXPECT_EQ(c.ModelKind, 1);
  EXPECT_EQ(c.ClassLetter, "M");
  EXPECT_EQ(c.StationLabel, " Station");
  EXPECT_EQ(c.UserCorp, "Example Works");
  EXPECT_EQ(rig.port.settings(), "19200,E,8,1");
  EXPECT_TRUE(rig.port.isOpen());
  EXPECT_EQ(c.PortOpenFailed, 0);
  EXPECT_GE(rig.clock.nowMs() - t0, 3000);  // the splash stayed its three seconds
  EXPECT_EQ(c.SpeedUnitNames.size(), 3u);
  EXPECT_TRUE(rig.messages().empty());
  // The title joins the model text, the baud rate and the title text and ends in 20 blanks, and
  // the test compares all of it exactly.
  EXPECT_EQ(out.main->windowTitle().toStdString(),
            "TRV-A100 (Multi-axis),19200bps     Servo Amplifier Setup Software" + std::string(20, ' '));
  EXPECT_EQ(runWindowShown, 0);
}

TEST_F(StartupTest, RegistryValuesAreCutAndThePathGetsItsSeparator) {
  // A 200-character font name is stored cut to 128 characters.
  setRegistry("SystemFontName", std::string(200, 'f'));
  start();
  EXPECT_EQ(rig.app->core.SystemFontName, QString(128, 'f'));
  EXPECT_EQ(rig.app->core.SystemFilePath.back(), '/');
  // A std::string built this way holds a NUL in the middle, and CutAtNul keeps only what comes
  // before it.
  std::string nul = "ab";
  nul += '\0';
  nul += "cd";
  EXPECT_EQ(CutAtNul(nul), "ab");
}

TEST_F(StartupTest, PathAlreadyEndingInSeparatorIsKept) {
  setRegistry("SystemFilePath", rig.install());
  start();
  EXPECT_EQ(rig.app->core.SystemFilePath, rig.install());
}

TEST_F(StartupTest, ClassOutsideTheOptionsLeavesTheLetterEmpty) {
  setSysfix(1, 1, 1, 7);
  start();
  EXPECT_EQ(rig.app->core.ClassLetter, "");
}

TEST_F(StartupTest, PortSearchTakesTheFirstThatOpensWithoutMessage) {
  // Port 0 in sysfix.dat starts a search. The ports are tried from 1 upward and the first one that
  // opens is taken, so with ports 3 and 4 available the tried list is {1, 2, 3}.
  setSysfix(1, 1, 0, 0);
  rig.port.availablePorts = {3, 4};
  StartupOutcome out = start();
  ASSERT_NE(out.main, nullptr);
  EXPECT_EQ(rig.port.portNumber(), 3);
  EXPECT_EQ(rig.port.triedPorts, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(StartupTest, PortSearchFindingNothingEndsTheProgram) {
  setSysfix(1, 1, 0, 0);
  // With no port available the search fails with message 0003, and Main returns no main window and
  // a nonzero exit code.
  rig.port.availablePorts = {};
  StartupOutcome out = start();
  EXPECT_EQ(out.main, nullptr);
  EXPECT_NE(out.exitCode, 0);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0003"});
}

TEST_F(StartupTest, FailedConfiguredPortRunsOnClosed) {
  // A configured port that will not open shows 0059 and sets PortOpenFailed. The program still
  // starts, with the port closed.
  setSysfix(1, 1, 2, 0);
  rig.port.availablePorts = {1};
  StartupOutcome out = start();
  ASSERT_NE(out.main, nullptr);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0059"});
  EXPECT_EQ(rig.app->core.PortOpenFailed, 1);
  EXPECT_FALSE(rig.port.isOpen());
}

TEST_F(StartupTest, FailedPortIsNamedWithTheSystemsReasonOnStandardError) {
  setSysfix(1, 1, 7, 0);
  // A real termios port whose device path for port n ends in n - 1, so port 7 looks for ttyUSB6
  // and fails with the system's ENOENT text. The rig's port is put back before any assertion can
  // return early.
  TermiosSerialPort missing([](int n) { return "/nonexistent/ttyUSB" + std::to_string(n - 1); });
  rig.app->platform.port = &missing;
  testing::internal::CaptureStderr();
  StartupOutcome out = start();
  const std::string log = testing::internal::GetCapturedStderr();
  rig.app->platform.port = &rig.port;
  ASSERT_NE(out.main, nullptr);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0059"});
  EXPECT_NE(log.find("tavrin5k: serial port 7 cannot be opened: /nonexistent/ttyUSB6: No such file or directory\n"),
            std::string::npos)
      << log;
}

TEST_F(StartupTest, MissingSettingsFileIsNamedAndEndsTheProgram) {
  // Without stafix.dat the single message box names both the file and the install directory, and
  // startup ends.
  std::remove(rig.file("stafix.dat").c_str());
  StartupOutcome out = start();
  EXPECT_EQ(out.main, nullptr);
  EXPECT_NE(out.exitCode, 0);
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_NE(rig.boxes.shown[0].text.find("stafix.dat"), std::string::npos);
  EXPECT_NE(rig.boxes.shown[0].text.find(rig.install()), std::string::npos);
}

struct AutoStartCase {
  int kind;
  // With nullptr the test deletes autoope.dat before starting.
  const char* autoope;  // nullptr: no file
  bool runWindow;
};
class AutoStartTest : public StartupTest, public ::testing::WithParamInterface<AutoStartCase> {};
TEST_P(AutoStartTest, OpensTheRunWindowOnlyForItsKinds) {
  const auto& c = GetParam();
  setSysfix(c.kind, 1, 1, 0);
  // Each case either writes autoope.dat or removes it, so a file left by an earlier case cannot
  // leak into this one.
  if (c.autoope) WriteFile(rig.file("autoope.dat"), c.autoope);
  else std::remove(rig.file("autoope.dat").c_str());
  StartupOutcome out = start();
  ASSERT_NE(out.main, nullptr);
  EXPECT_EQ(runWindowShown, c.runWindow ? 1 : 0);
}
// The run window opens only for kind 5 with a first line "1" and a program line. Kinds 4, 13 and
// 7, a "0" flag or a missing file each leave it closed.
INSTANTIATE_TEST_SUITE_P(Cases, AutoStartTest,
                         ::testing::Values(AutoStartCase{5, "1\r\nprog.prg\r\n", true},
                                           AutoStartCase{4, "1\r\nprog.prg\r\n", false},
                                           AutoStartCase{13, "1\r\nprog.prg\r\n", false},
                                           AutoStartCase{7, "1\r\n", false}, AutoStartCase{5, "0\r\n", false},
                                           AutoStartCase{5, nullptr, false}),
                         test::CaseName());

TEST_F(StartupTest, MachineAddWithBlanksEnablesTheProgramTest) {
  // MachineAdd is read as the number 1 despite its surrounding blanks, and that enables menu item
  // (7, 6).
  setRegistry("MachineAdd", " 1 ");
  StartupOutcome out = start();
  ASSERT_NE(out.main, nullptr);
  EXPECT_EQ(rig.app->core.MachineAdd, 1);
  EXPECT_TRUE(out.main->itemEnabled(7, 6));
}

// The registry may name the face by either of its family names, the Japanese one in UTF-8.
class WindowFontTest : public StartupTest, public ::testing::WithParamInterface<std::string> {};
TEST_P(WindowFontTest, ChildWindowsAreSetInTheRegistrysFace) {
  // Skipped when the font isn't installed, because QFontInfo would then report whatever face Qt
  // substitutes.
  if (!QFontDatabase::families().contains("IPAPGothic")) GTEST_SKIP() << "IPAPGothic is not installed";
  setRegistry("SystemFontName", GetParam());
  StartupOutcome out = start();
  ASSERT_NE(out.main, nullptr);
  QWidget* version = out.main->windows().showWindow("version_frm");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(QFontInfo(version->font()).family(), "IPAPGothic");
}
INSTANTIATE_TEST_SUITE_P(FamilyNames, WindowFontTest, ::testing::Values("IPAPGothic", "IPA Pゴシック"),
                         test::CaseName());

// ---------------------------------------------------------------- settings dialogs

class SettingsDialogTest : public ::testing::Test {
 protected:
  // Only the core windows are registered. The rig supplies the files and the App state that each
  // dialog reads.
  SettingsDialogTest() { RegisterCoreWindows(rig.factories()); }
  void setSysfix(const std::string& text) { WriteFile(rig.file("sysfix.dat"), text); }
  test::WindowRig rig;
};

TEST_F(SettingsDialogTest, LaterKindDisablesClassAndOkKeepsTheStoredClass) {
  // Kind 05 selects combo index 4 (kind minus one) and disables the class frame with no option
  // checked. OK writes the baud combo index plus one ("03" for index 2) and keeps the stored class
  // "03".
  setSysfix("05\r\n01\r\n02\r\n03\r\n");
  auto* w = rig.show<sysset_frm>("sysset_frm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Combo1[0]->currentIndex(), 4);
  EXPECT_FALSE(w->Frame3D1->isEnabled());
  for (auto* o : w->Option3D1) EXPECT_FALSE(o->isChecked());
  EXPECT_FALSE(w->Combo1[0]->isEditable());
  w->Combo1[1]->setCurrentIndex(2);
  w->Command3D1[0]->click();
  EXPECT_EQ(ReadFile(rig.file("sysfix.dat")), "05\r\n03\r\n02\r\n03\r\n");
  test::WindowRig::settle();
  // OK closes the dialog, but only after the deferred close has run in settle().
  EXPECT_EQ(rig.windows.findWindow("sysset_frm"), nullptr);
}

TEST_F(SettingsDialogTest, FirstKindEnablesClassWithStoredClassAndOkWritesIt) {
  // Choosing kind index 0 enables the class frame with stored class 02 checked. Picking option 1
  // writes class "01" and kind "01".
  setSysfix("05\r\n01\r\n00\r\n02\r\n");
  auto* w = rig.show<sysset_frm>("sysset_frm");
  w->Combo1[0]->setCurrentIndex(0);
  EXPECT_TRUE(w->Frame3D1->isEnabled());
  EXPECT_TRUE(w->Option3D1[2]->isChecked());
  w->Option3D1[1]->setChecked(true);
  w->Command3D1[0]->click();
  EXPECT_EQ(ReadFile(rig.file("sysfix.dat")), "01\r\n01\r\n00\r\n01\r\n");
}

TEST_F(SettingsDialogTest, StoredClassIsAppliedForTheFirstKinds) {
  setSysfix("02\r\n01\r\n01\r\n00\r\n");
  // For kind 02, showing the dialog replaces ClassIndex 3 with the stored class 00 and sets the
  // letter "N".
  rig.app->core.ClassIndex = 3;
  rig.show<sysset_frm>("sysset_frm");
  EXPECT_EQ(rig.app->core.ClassIndex, 0);
  EXPECT_EQ(rig.app->core.ClassLetter, "N");
}

TEST_F(SettingsDialogTest, CancelWritesNothing) {
  setSysfix("05\r\n01\r\n02\r\n03\r\n");
  auto* w = rig.show<sysset_frm>("sysset_frm");
  w->Combo1[0]->setCurrentIndex(0);
  // Button 1 is Cancel: the changed kind combo is not written and the file bytes stay the same.
  w->Command3D1[1]->click();
  EXPECT_EQ(ReadFile(rig.file("sysfix.dat")), "05\r\n01\r\n02\r\n03\r\n");
}

TEST_F(SettingsDialogTest, StationIsStoredAndAppliedAtOnce) {
  // Choosing station index 3 writes "03\r\n" at once, resets AlarmSeen, adds "[03 Station]" to the
  // caption and makes the next request carry '3' as its second byte, while the dialog stays open.
  rig.setKind(7);
  rig.app->core.TitleText = "T";
  rig.app->alarm.AlarmSeen = 1;
  auto* w = rig.show<staset_frm>("staset_frm");
  ASSERT_NE(w, nullptr);
  w->Combo1->setCurrentIndex(3);
  w->Command3D1[0]->click();
  EXPECT_EQ(ReadFile(rig.file("stafix.dat")), "03\r\n");
  EXPECT_EQ(rig.app->core.StationNumber, 3);
  EXPECT_EQ(rig.app->alarm.AlarmSeen, 0);
  EXPECT_EQ(rig.menus.caption, "TRV-N700 ,9600bps     T    [03 Station]");
  EXPECT_EQ(rig.app->core.StationChar, "3");
  rig.app->link().SendRequest("05", "00");
  EXPECT_EQ(rig.port.writes.back()[1], '3');
  EXPECT_NE(rig.windows.findWindow("staset_frm"), nullptr);  // the dialog stays open
}

TEST_F(SettingsDialogTest, ClassChoiceSetsTheLetterOnly) {
  // OK in the class dialog changes only ClassLetter ("S" for option 3). ClassIndex stays 0 and
  // ClassSelectCancel is 0.
  rig.app->core.ClassIndex = 0;
  auto* w = rig.show<selectcls_frm>("selectcls_frm");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Option3D1[0]->isChecked());
  w->Option3D1[3]->setChecked(true);
  w->Command3D1[0]->click();
  EXPECT_EQ(rig.app->core.ClassLetter, "S");
  EXPECT_EQ(rig.app->core.ClassIndex, 0);
  EXPECT_EQ(rig.app->state<ClassSelection>().ClassSelectCancel, 0);
}

// ---------------------------------------------------------------- version and help text

TEST_F(SettingsDialogTest, VersionWindowShowsItsTextsAndSwitchesHelp) {
  // Plain F12 does nothing in the version window, while Ctrl+Shift+F12 creates debugmod_frm. Top
  // menu 9 is disabled while the version window is active, enabled once the monitor is up,
  // disabled again when the version window is shown again, and enabled again after it closes.
  rig.app->core.TitleText = "Title";
  rig.app->core.UserName = "A. User";
  int monitors = 0;
  rig.factories().add("debugmod_frm", [&](App& app) {
    ++monitors;
    return new ChildForm(app, "debugmod_frm");
  });
  auto* v = rig.show<version_frm>("version_frm");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->windowTitle(), "Version information");
  EXPECT_EQ(v->Panel3D1[0]->text(), "Setup software for the TRV series");
  EXPECT_EQ(v->Panel3D1[1]->text(), "Title");
  EXPECT_EQ(v->Panel3D2[0]->text(), "  KQLTE4-TAVRIN5K");
  EXPECT_EQ(v->Panel3D2[4]->text(), "A. User");
  EXPECT_EQ(v->Command3D1->text(), "Close");
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QApplication::sendEvent(v, &plain);
  EXPECT_EQ(monitors, 0);
  QKeyEvent service(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(v, &service);
  EXPECT_EQ(monitors, 1);
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));  // the memory monitor is active now
  rig.windows.showWindow("version_frm");
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));
  v->Command3D1->click();
  test::WindowRig::settle();
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

// The company and user as the registry file holds them, and as the windows show them (UTF-8).
struct UserTextCase {
  std::string name;
  std::string corp, user;
  std::string shownCorp, shownUser;
  friend void PrintTo(const UserTextCase& c, std::ostream* os) { *os << c.name; }
};

class UserTextTest : public SettingsDialogTest, public ::testing::WithParamInterface<UserTextCase> {};

TEST_P(UserTextTest, IsShownOnTheSplashAndInTheVersionWindow) {
  const UserTextCase& c = GetParam();
  // The registry is parsed from text, so the raw UTF-8 or non-UTF-8 bytes reach the splash and the
  // version window unchanged.
  rig.registry.parse("[" + std::string(kInstallationKey) + "]\r\nUserCorp=" + c.corp + "\r\nUserName=" + c.user +
                     "\r\n");
  setup_frm splash(*rig.app);
  // Form_Load is called directly on a splash that is not shown, and LoadFailed must stay 0 before
  // its panels are read.
  splash.Form_Load();
  ASSERT_EQ(splash.LoadFailed, 0);
  EXPECT_EQ(splash.Panel3D(4)->text().toStdString(), c.shownCorp);
  EXPECT_EQ(splash.Panel3D(5)->text().toStdString(), c.shownUser);
  auto* v = rig.show<version_frm>("version_frm");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Panel3D2[3]->text().toStdString(), c.shownCorp);
  EXPECT_EQ(v->Panel3D2[4]->text().toStdString(), c.shownUser);
}

// Joins times copies of text; Repeated("工", 42) is 126 bytes because each 工 takes three bytes in
// UTF-8.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserTextTest,
    ::testing::Values(
        UserTextCase{"ascii", "Example Works", "A. User", "Example Works", "A. User"},
        UserTextCase{"japanese", "株式会社テスト工業", "山田 太郎", "株式会社テスト工業", "山田 太郎"},
        // 128 bytes are kept; a character the cut would split is left out whole.
        UserTextCase{"split", Repeated("工", 50), std::string(127, 'a') + "é", Repeated("工", 42),
                     std::string(127, 'a')},
        UserTextCase{"fits", "ab" + Repeated("工", 42), std::string(126, 'a') + "é", "ab" + Repeated("工", 42),
                     std::string(126, 'a') + "é"},
        // Bytes that are no UTF-8, here a name still in code page 932, do not take the rest along.
        UserTextCase{"invalid", "Works \xFF Ltd", "\x83\x65\x83\x58\x83\x67", "Works \uFFFD Ltd",
                     "\uFFFD" "e" "\uFFFD" "X" "\uFFFD" "g"}),
    test::CaseName());

TEST_F(SettingsDialogTest, VersionWindowWithoutItsKeyFailsAndCloses) {
  // A dispchr.dat holding only the button text lacks the version window's key. Loading reports
  // 0039 and the window does not stay open.
  WriteFile(rig.file("dispchr.dat"), "0003 Close\r\n");
  rig.show<version_frm>("version_frm");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.windows.findWindow("version_frm"), nullptr);
}

TEST_F(SettingsDialogTest, HelpTextShowsTheTopicLines) {
  rig.app->state<HelpTopicState>().HelpTopic = "01";
  auto* h = rig.show<syshelp_frm>("syshelp_frm");
  ASSERT_NE(h, nullptr);
  // Topic "01" fills the help box with four lines, which is three line breaks.
  EXPECT_EQ(h->Text1->toPlainText().count('\n'), 3);
  EXPECT_TRUE(h->Text1->toPlainText().startsWith("Connecting the amplifier"));
  // Topic 99 is unknown, so after closing, the second show reports 0039.
  rig.app->state<HelpTopicState>().HelpTopic = "99";
  h->Command3D1->click();
  test::WindowRig::settle();
  rig.show<syshelp_frm>("syshelp_frm");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
}

}  // namespace
}  // namespace tavrin
