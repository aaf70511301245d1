/*
 * Builds the speed block window around a SpeedBlockEditor. The constructor makes and wires the
 * controls, layOut places them and Form_Load puts on the captions the editor has loaded.
 */
#include "position_tables/spdblock_frm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/app.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {

namespace {

// The design layout in pixels (15 twips each), for a 640 by 480 window.
constexpr QRect kPanel1[3] = {{8, 4, 400, 18}, {8, 26, 80, 20}, {8, 246, 80, 24}};
constexpr QRect kPanel3{90, 26, 542, 20};
constexpr QRect kPanel2{8, 52, 540, 180};
constexpr QRect kText1{90, 246, 120, 24};
constexpr QRect kCommand3D2{216, 246, 70, 24};
constexpr int kButtonTop = 290;

}  // namespace

spdblock_frm::spdblock_frm(App& app) : TableForm(app, "spdblock_frm", "spd") {
  for (int i = 0; i < 3; ++i) Panel3D1[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
  // Here the file-name box is Panel3D3 and the grid frame is Panel3D2, the reverse of the point
  // table window.
  makeFileBox("Panel3D3");
  Panel3D2 = setEditor(std::make_unique<SpeedBlockEditor>(app, *this), "Panel3D2");
  Command3D2 = makeButton("Command3D2");
  for (int i = 0; i < 5; ++i) Command3D1[i] = makeButton(IndexedName("Command3D1", i));
  connectTableButtons(Command3D1, Command3D2);
  // The last of the five buttons closes the window. Its caption is the one the editor reads under
  // key "0003".
  connect(Command3D1[4], &QPushButton::clicked, this, [this] { closeForm(); });
  layOut(false);
  previewKeys();
}

void spdblock_frm::layOut(bool tallScreen) {
  // On a tall screen the upper controls move down by 30 twips, and the grid and the button row by
  // 50.
  const int small = tallScreen ? 30 : 0, large = tallScreen ? 50 : 0;
  for (int i = 0; i < 3; ++i) Panel3D1[i]->setGeometry(DownByTwips(kPanel1[i], small));
  fileNameBox()->setGeometry(DownByTwips(kPanel3, small));
  Text1->setGeometry(DownByTwips(kText1, small));
  Command3D2->setGeometry(DownByTwips(kCommand3D2, small));
  Panel3D2->setGeometry(DownByTwips(kPanel2, large));
  Grid1->setGeometry(Panel3D2->contentsRect());
  for (int i = 0; i < 5; ++i) Command3D1[i]->setGeometry(DownByTwips(ButtonRect(i, kButtonTop), large));
}

void spdblock_frm::Form_Load() {
  InitChildForm(app(), this);
  // load fills the captions, so it runs before they are read.
  layOut(SizeFormForScreen(app(), this) != 400);
  SpeedBlockEditor& e = editor();
  e.load();
  const SpeedBlockCaptions& c = e.captions();
  for (int i = 0; i < 3; ++i) Panel3D1[i]->setText(Ui(c.labels[i]));
  for (int i = 0; i < 5; ++i) Command3D1[i]->setText(Ui(c.buttons[i]));
  Command3D2->setText(Ui(c.enter));
  finishLoad(c.window);
}

}  // namespace tavrin
