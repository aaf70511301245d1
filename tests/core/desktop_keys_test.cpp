// The desktop's keys reach the windows as keys typed by the user: through the window system,
// so that shortcuts are matched as they are on the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest/QTest>

#include "core/register_core.h"
#include "core/settings_dialogs.h"
#include "tests/support/window_rig.h"

namespace tavrin {
namespace {

class DesktopKeys : public ::testing::Test {
 protected:
  DesktopKeys() {
    RegisterCoreWindows(rig.factories());
    rig.main.activateWindow();
    QApplication::setActiveWindow(&rig.main);
  }
  // Types a key into the window's focus widget, as the keyboard does.
  void type(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, modifiers);
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  test::WindowRig rig;
};

struct CloseKey {
  const char* name;
  Qt::Key key;
};
class ChildCloseKeyTest : public DesktopKeys, public ::testing::WithParamInterface<CloseKey> {};

// Only the active child closes; the other stays open and becomes the active one.
TEST_P(ChildCloseKeyTest, ClosesTheActiveChildWindow) {
  QPointer<QWidget> station = rig.show<staset_frm>("staset_frm");
  QPointer<QWidget> classes = rig.show<selectcls_frm>("selectcls_frm");
  ASSERT_TRUE(station && classes);
  classes->setFocus();
  type(classes, GetParam().key, Qt::ControlModifier);
  EXPECT_FALSE(classes);
  ASSERT_TRUE(station);
  EXPECT_EQ(rig.windows.activeForm(), station.data());
  // Its closing steps ran: the class choice counts as cancelled.
  EXPECT_EQ(rig.app->state<ClassSelection>().ClassSelectCancel, 1);
}
INSTANTIATE_TEST_SUITE_P(Keys, ChildCloseKeyTest,
                         ::testing::Values(CloseKey{"CtrlF4", Qt::Key_F4}, CloseKey{"CtrlW", Qt::Key_W}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EscapeCase {
  const char* window;
  // The file the dialog's OK (or set) would write, which Escape leaves alone.
  const char* file;
};
class EscapeTest : public DesktopKeys, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, CancelsTheSettingsDialog) {
  const std::string before = test::ReadFile(rig.file(GetParam().file));
  QPointer<QWidget> dialog = rig.windows.showWindow(GetParam().window);
  test::WindowRig::settle();
  ASSERT_TRUE(dialog);
  // A choice is made, then dropped.
  if (auto* combo = dialog->findChild<QComboBox*>()) {
    combo->setFocus();
    combo->setCurrentIndex(combo->count() - 1);
  }
  type(dialog, Qt::Key_Escape, Qt::NoModifier);
  EXPECT_FALSE(dialog);
  EXPECT_EQ(test::ReadFile(rig.file(GetParam().file)), before);
  EXPECT_TRUE(rig.messages().empty());
}
INSTANTIATE_TEST_SUITE_P(Dialogs, EscapeTest,
                         ::testing::Values(EscapeCase{"sysset_frm", "sysfix.dat"},
                                           EscapeCase{"staset_frm", "stafix.dat"},
                                           EscapeCase{"selectcls_frm", "sysfix.dat"}),
                         [](const auto& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace tavrin
