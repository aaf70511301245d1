// The parameter window inside the real main window: opened from the Parameters menu, the File
// items following it, and File > Open, Save As and Print acting on it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "parameters/paramet_frm.h"
#include "parameters/register_parameters.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// Builds the real main window over the rig's app, with the parameter windows registered in the
// app's factories before MDIForm_Load runs.
class MainWindowRig : public test::Rig {
 public:
  explicit MainWindowRig(int kind) : Rig(kind) {
    RegisterParameterWindows(app->state<WindowFactories>());
    main = std::make_unique<mdimain_frm>(*app);
    // A no-op exit keeps anything the test triggers from ending the process.
    main->exitProgram = [] {};
    main->MDIForm_Load();
    main->show();
    settle();
  }
  // The main window is destroyed before the rig's app it was built on.
  ~MainWindowRig() { main.reset(); }
  static void settle() { QApplication::processEvents(); }
  void choose(int menu, int item) {
    main->submenu_Click(menu, item);
    settle();
  }
  // Null when no window of that name is open or it is not a paramet_frm.
  paramet_frm* form() { return dynamic_cast<paramet_frm*>(main->windows().findWindow("paramet_frm")); }
  void press(int button) {
    form()->findChild<QPushButton*>(QString("Command3D1(%1)").arg(button))->click();
    settle();
  }
  // File items 0 to 2 are Open, Save As and Print.
  bool fileItemsEnabled() const {
    return main->itemEnabled(1, 0) && main->itemEnabled(1, 1) && main->itemEnabled(1, 2);
  }
  bool fileItemsDisabled() const {
    return !main->itemEnabled(1, 0) && !main->itemEnabled(1, 1) && !main->itemEnabled(1, 2);
  }
  std::string fileBox() { return form()->fileNameBox()->text().toStdString(); }

  std::unique_ptr<mdimain_frm> main;
};

TEST(ParameterWindowInTheMainWindow, FileItemsFollowTheWindowAndHelpUsesTheKindsContext) {
  MainWindowRig rig(5);
  // With no parameter window open, the File items start disabled.
  EXPECT_TRUE(rig.fileItemsDisabled());
  rig.choose(6, 0);  // Parameters > parameter window
  ASSERT_NE(rig.form(), nullptr);
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_TRUE(rig.fileItemsEnabled());
  EXPECT_TRUE(rig.main->itemEnabled(1, 3));

  rig.press(5);
  ASSERT_EQ(rig.help.calls.size(), 1u);
  // Kind 5 opens syshelp.hlp at context 500.
  EXPECT_EQ(rig.help.calls[0], std::make_pair(rig.file("syshelp.hlp"), 500));

  // The changed list takes over: no File items, no Help menu; back again when it closes.
  rig.press(4);
  // Opening the changed list makes it the active window, which turns the File items and Help off.
  ASSERT_NE(rig.main->windows().findWindow("paralist_frm"), nullptr);
  EXPECT_TRUE(rig.fileItemsDisabled());
  EXPECT_FALSE(rig.main->topMenuEnabled(9));
  rig.main->windows().showWindow("paramet_frm");
  rig.settle();
  EXPECT_TRUE(rig.fileItemsEnabled());
  EXPECT_TRUE(rig.main->topMenuEnabled(9));

  rig.press(7);
  EXPECT_EQ(rig.form(), nullptr);
  // Closing the rest leaves the File items off.
  rig.main->windows().closeAll();
  rig.settle();
  EXPECT_TRUE(rig.fileItemsDisabled());
}

TEST(ParameterWindowInTheMainWindow, SaveAsOpenAndPrintActOnTheGrid) {
  MainWindowRig rig(5);
  rig.choose(6, 0);
  ASSERT_NE(rig.form(), nullptr);
  rig.press(2);
  ParamGrid& grid = rig.form()->editor().grid();
  ASSERT_EQ(grid.text(15, 2), "100.0");

  const std::string path = rig.file("saved.prm");
  rig.fileDialog.next = path;
  rig.choose(1, 1);  // Save As
  ASSERT_EQ(rig.fileDialog.requests.size(), 1u);
  EXPECT_TRUE(rig.fileDialog.requests[0].save);
  EXPECT_EQ(rig.fileDialog.requests[0].defaultExt, "prm");
  EXPECT_EQ(rig.fileDialog.requests[0].filter, "*.prm|*.prm|All File|*.*");
  // Kind 5's 64 parameters are saved as 64 records of 70 bytes.
  EXPECT_EQ(test::ReadFile(path).size(), 64u * 70);
  EXPECT_EQ(rig.fileBox(), path);
  // Save As leaves CurrentFileName empty; the chosen path goes into the file-name box.
  EXPECT_EQ(rig.app->core.CurrentFileName, "");

  // A cancelled Save As keeps the file and the file-name box.
  grid.setText(15, 2, "55.5");
  rig.fileDialog.next.reset();
  rig.choose(1, 1);
  // Offset 14×70+32 is row 15's 8-byte value field: it still reads 100.0, so the cancelled Save As
  // wrote nothing.
  EXPECT_EQ(test::ReadFile(path).substr(14 * 70 + 32, 8), "100.0   ");
  EXPECT_EQ(rig.fileBox(), path);

  rig.fileDialog.next = path;
  rig.choose(1, 0);  // Open
  EXPECT_FALSE(rig.fileDialog.requests.back().save);
  EXPECT_EQ(grid.text(15, 2), "100.0");
  // Opening a file puts the cursor back on row 1.
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_TRUE(rig.messages().empty());

  const std::size_t dialogs = rig.fileDialog.requests.size();
  // Print goes to the printer without a file dialog.
  rig.choose(1, 2);  // Print: no dialog
  EXPECT_EQ(rig.fileDialog.requests.size(), dialogs);
  EXPECT_EQ(rig.printer.files.size(), 1u);
  EXPECT_TRUE(rig.messages().empty());
}

}  // namespace
}  // namespace tavrin
