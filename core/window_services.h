#pragma once
// What the main window offers the other windows: its menu items, and opening and finding
// the child windows by their names.

#include <string>

class QWidget;

namespace tavrin {

class MainMenus {
 public:
  virtual ~MainMenus() = default;
  // mainmenu(index), index 0..9.
  virtual void setTopMenuEnabled(int index, bool enabled) = 0;
  virtual bool topMenuEnabled(int index) const = 0;
  // submenu<menu>(item), menu 1..10.
  virtual void setItemEnabled(int menu, int item, bool enabled) = 0;
  virtual bool itemEnabled(int menu, int item) const = 0;
  virtual void setItemVisible(int menu, int item, bool visible) = 0;
  // The main window's caption (code page 932 bytes).
  virtual void setMainCaption(const std::string& cp932) {}
};

class WindowManager {
 public:
  virtual ~WindowManager() = default;
  // Shows the one instance of the named window (creating and loading it when closed);
  // nullptr when no such window is built into the system or it closed at once.
  virtual QWidget* showWindow(const std::string& name) = 0;
  // The open instance, or nullptr.
  virtual QWidget* findWindow(const std::string& name) const = 0;
  // Gives the focus to the named window when it is open.
  virtual void focusWindow(const std::string& name) = 0;
  // Child windows currently loaded.
  virtual int loadedChildCount() const = 0;
};

}  // namespace tavrin
