#pragma once
// A Rig with a document area that hosts child windows, and menus that record their state.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <map>
#include <utility>

#include "core/child_window.h"
#include "core/window_manager.h"
#include "core/window_services.h"
#include "tests/support/rig.h"

namespace tavrin::test {

// Every item starts enabled, as the main window creates them.
class RecordingMenus : public MainMenus {
 public:
  void setTopMenuEnabled(int index, bool enabled) override { top[index] = enabled; }
  bool topMenuEnabled(int index) const override {
    auto it = top.find(index);
    return it == top.end() || it->second;
  }
  void setItemEnabled(int menu, int item, bool enabled) override { items[{menu, item}] = enabled; }
  bool itemEnabled(int menu, int item) const override {
    auto it = items.find({menu, item});
    return it == items.end() || it->second;
  }
  void setItemVisible(int menu, int item, bool visible) override { visibleItems[{menu, item}] = visible; }
  void setMainCaption(const std::string& cp932) override { caption = cp932; }
  std::string caption;
  std::map<int, bool> top;
  std::map<std::pair<int, int>, bool> items;
  std::map<std::pair<int, int>, bool> visibleItems;
};

class WindowRig : public Rig {
 public:
  explicit WindowRig(int kind = 1, int station = 0) : Rig(kind, station), area(new QMdiArea), windows(*app, area) {
    main.setCentralWidget(area);
    main.resize(1024, 768);
    main.show();
    app->windows = &windows;
    app->menus = &menus;
  }
  ~WindowRig() {
    if (windows.loadedChildCount() == 0) expectAtRest();
    app->windows = nullptr;
    app->menus = nullptr;
  }
  WindowFactories& factories() { return app->state<WindowFactories>(); }
  // Shows the named window (registered in factories()) and lets deferred work run.
  template <class W>
  W* show(const std::string& name) {
    auto* w = dynamic_cast<W*>(windows.showWindow(name));
    settle();
    return w;
  }
  static void settle() { QApplication::processEvents(); }
  // Replaces text in command.dat of this installation and restarts the amplifier on it.
  void patchCommandTable(const std::string& from, const std::string& to) {
    std::string table = ReadFile(file("command.dat"));
    for (std::size_t at = table.find(from); at != std::string::npos; at = table.find(from, at + to.size()))
      table.replace(at, from.size(), to);
    WriteFile(file("command.dat"), table);
    setKind(app->core.ModelKind);
  }
  // A control by object name, e.g. find<QPushButton>("Command3D1(0)").
  template <class W>
  W* find(QWidget* window, const char* objectName) {
    return window->findChild<W*>(QString::fromLatin1(objectName));
  }

  QMainWindow main;
  QMdiArea* area;
  MdiWindowManager windows;
  RecordingMenus menus;
};

}  // namespace tavrin::test
