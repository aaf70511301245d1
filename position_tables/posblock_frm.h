#pragma once
// The position block window: the grid Grid1 inside the picture box Panel3D3, the entry box
// Text1 with its Enter button Command3D3, the labels Panel3D1(0) to (2), the file-name box
// Panel3D2, the buttons Command3D1(0) to (3) (write, verify, read all, write all) and
// Command3D2(0) to (3) (insert row, delete row, the speed block window, close).

#include "position_tables/position_block_editor.h"
#include "position_tables/table_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tavrin {

class posblock_frm : public TableForm {
  Q_OBJECT

 public:
  explicit posblock_frm(App& app);

  PositionBlockEditor& editor() { return static_cast<PositionBlockEditor&>(tableEditor()); }

 protected:
  void Form_Load() override;

 private:
  void layOut(bool tallScreen);

  QLabel* Panel3D1[3];
  QFrame* Panel3D3;
  QPushButton* Command3D1[4];
  QPushButton* Command3D2[4];
  QPushButton* Command3D3;
};

}  // namespace tavrin
