#pragma once
// The speed block window: the grid Grid1 inside the picture box Panel3D2, the entry box Text1
// with its Enter button Command3D2, the labels Panel3D1(0) to (2), the file-name box Panel3D3
// and the buttons Command3D1(0) to (4) (write, verify, read all, write all, close).

#include "position_tables/speed_block_editor.h"
#include "position_tables/table_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tavrin {

class spdblock_frm : public TableForm {
  Q_OBJECT

 public:
  explicit spdblock_frm(App& app);

  SpeedBlockEditor& editor() { return static_cast<SpeedBlockEditor&>(tableEditor()); }

 protected:
  void Form_Load() override;

 private:
  void layOut(bool tallScreen);

  QLabel* Panel3D1[3];
  QFrame* Panel3D2;
  QPushButton* Command3D1[5];
  QPushButton* Command3D2;
};

}  // namespace tavrin
