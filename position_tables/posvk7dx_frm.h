#pragma once
// The point table window: the grid Grid1 inside the picture box Panel3D3, the entry box Text1
// with its Enter button Command3D4, the labels Panel3D1(0) to (2), the file-name box
// Panel3D2, the buttons Command3D1(0) to (3) (write, verify, read all, write all),
// Command3D3(0) and (1) (insert row, delete row) and the close button Command3D2.

#include "position_tables/point_table_editor.h"
#include "position_tables/table_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tavrin {

class posvk7dx_frm : public TableForm {
  Q_OBJECT

 public:
  explicit posvk7dx_frm(App& app);

  PointTableEditor& editor() { return static_cast<PointTableEditor&>(tableEditor()); }

 protected:
  void Form_Load() override;

 private:
  void layOut(bool tallScreen);

  QLabel* Panel3D1[3];
  QFrame* Panel3D3;
  QPushButton* Command3D1[4];
  QPushButton* Command3D2;
  QPushButton* Command3D3[2];
  QPushButton* Command3D4;
};

}  // namespace tavrin
