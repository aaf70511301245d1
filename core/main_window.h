#pragma once
// The main window: a multi-document window with ten menus built from menuinf.dat. It opens
// the first window of every function, re-opens a closed port when a menu title is clicked,
// dispatches File > Open, Save As and Print to the active child window, and ends the program
// when it closes.

#include <QMainWindow>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/window_services.h"

class QAction;
class QMdiArea;
class QMenu;

namespace tavrin {

class App;
class MdiWindowManager;

class mdimain_frm : public QMainWindow, public MainMenus {
  Q_OBJECT

 public:
  // Item counts of submenu1 .. submenu10.
  static constexpr std::array<int, 10> kItemCounts{4, 3, 3, 3, 10, 2, 7, 4, 2, 2};

  explicit mdimain_frm(App& app);
  ~mdimain_frm() override;

  int LoadFailed = 0;

  // Builds the menus from menuinf.dat, then the caption and masks; a failure shows "0039"
  // and sets LoadFailed (the first activation then closes the window).
  void MDIForm_Load();
  // The main window's activation: closes it when its load failed.
  void MDIForm_Activate();

  // A top-level menu title was clicked (before it drops down).
  void mainmenu_Click(int index);
  // A menu item was chosen: menu 1..10 as submenu1..submenu10.
  void submenu_Click(int menu, int index);

  QMenu* mainmenu(int index) const { return menus_[index]; }
  QAction* submenu(int menu, int index) const;
  MdiWindowManager& windows() const { return *windows_; }
  QMdiArea* area() const { return area_; }

  // MainMenus
  void setTopMenuEnabled(int index, bool enabled) override;
  bool topMenuEnabled(int index) const override;
  void setItemEnabled(int menu, int item, bool enabled) override;
  bool itemEnabled(int menu, int item) const override;
  void setItemVisible(int menu, int item, bool visible) override;
  void setMainCaption(const std::string& cp932) override;

  // File > Exit and a close of the main window: one request to end the program. Every
  // child's closing steps run first. A child whose handler still runs, or whose closing
  // question is open, is waited for; one that refuses ends the request, and the program runs
  // on. A second request while one is under way joins it.
  void requestExit();
  // How the program ends once every window has closed (tests replace it).
  std::function<void()> exitProgram;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void dispatchItem(int menu, int index);
  void fileMenu(int index);
  void openWindow(const std::string& name);
  void openTestOperationWindow(const std::string& name);
  // Closes the windows left; ends the program once none is.
  void continueExit();
  // Goes on with the request from the event loop once `wait` allows; a newer wait or the
  // request's end makes it void.
  void resumeExitLater();
  App& app_;
  QMdiArea* area_;
  MdiWindowManager* windows_;
  std::array<QMenu*, 10> menus_{};
  std::array<std::vector<QAction*>, 10> items_{};
  // Where the request to end the program stands.
  enum class ExitState { None, Closing, Waiting, Ending };
  ExitState exit_ = ExitState::None;
  // Each wait of the request has its number; only the newest may resume it.
  int exitWait_ = 0;
  bool inCloseEvent_ = false;
};

}  // namespace tavrin
