/*
 * Declares the version window and the help-text window, both ChildForms whose control pointers
 * their constructors fill, and HelpTopicState, the shared state whose topic syshelp_frm looks up
 * when it loads.
 */
#pragma once
// The version window and the help-text window.

#include <array>
#include <string>

#include "core/child_window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

// The topic the help-text window shows.
struct HelpTopicState {
  // Compared with a two-character field of syshelp.dat lines, so a value of any other length finds
  // no line.
  std::string HelpTopic;
};

class version_frm : public ChildForm {
  Q_OBJECT
 public:
  explicit version_frm(App& app);
  std::array<QLabel*, 9> Panel3D1{};
  std::array<QLabel*, 5> Panel3D2{};
  QPushButton* Command3D1 = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class syshelp_frm : public ChildForm {
  Q_OBJECT
 public:
  explicit syshelp_frm(App& app);
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* Command3D1 = nullptr;

 protected:
  void Form_Load() override;
};

}  // namespace tavrin
