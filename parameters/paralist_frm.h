#pragma once
// The changed-parameter list: on its first activation it reads every parameter and lists,
// in a fixed-pitch font, those whose value differs from the table's initial value. It keeps
// its design fonts and disables the Help menu while active.

#include "core/child_window.h"
#include "core/command_table.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrin {

class paralist_frm : public ChildForm {
  Q_OBJECT

 public:
  explicit paralist_frm(App& app, QWidget* parent = nullptr);
  QListWidget* list() const { return List1; }
  // The controls stand at fixed positions: the window is as large as it was made.
  QSize sizeHint() const override { return size(); }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  QListWidget* List1;
  QLabel* Panel3D2[4];
  QPushButton* Command3D1;
  FormCommands commands_;
  int listed_ = 0;
  bool filling_ = false;
};

}  // namespace tavrin
