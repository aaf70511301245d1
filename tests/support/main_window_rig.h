#pragma once
// The tool's real main window over a test's application: its menus open the windows the test
// has registered, and File > Open, Save As and Print act on the active one.

#include <QAction>
#include <QApplication>
#include <memory>
#include <string>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "tests/support/rig.h"

namespace tavrin::test {

// The main window, loaded from the installation's menuinf.dat and shown.
inline std::unique_ptr<mdimain_frm> ShowMainWindow(App& app) {
  auto main = std::make_unique<mdimain_frm>(app);
  main->MDIForm_Load();
  main->show();
  return main;
}

// Chooses File item 0 Open, 1 Save As or 2 Print as a user does; Open and Save As get path
// from the file dialog.
inline void ChooseFileItem(Rig& rig, mdimain_frm& main, int item, const std::string& path = "") {
  rig.fileDialog.next = path;
  main.submenu(1, item)->trigger();
  QApplication::processEvents();
}

}  // namespace tavrin::test
