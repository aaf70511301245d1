/*
 * Builds the point table window around a PointTableEditor. The constructor makes the labels, the
 * file-name box, the grid frame and the buttons, and wires the buttons to the editor. layOut
 * places every control from the design rectangles and pushes them down on a tall screen. Form_Load
 * sizes the window, has the editor load its captions and puts them on the controls.
 */
#include "position_tables/posvk7dx_frm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/app.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {

namespace {

// The design layout in pixels (15 twips each), for a 640 by 480 window. The grid is 11 row
// heights tall: the headings and 10 points.
constexpr QRect kPanel1[3] = {{8, 4, 400, 18}, {8, 26, 80, 20}, {8, 246, 80, 24}};
constexpr QRect kPanel2{90, 26, 542, 20};
constexpr QRect kPanel3{8, 52, 500, 180};
constexpr QRect kText1{90, 246, 120, 24};
constexpr QRect kCommand3D4{216, 246, 70, 24};
constexpr int kButtonTop1 = 290, kButtonTop2 = 326;

}  // namespace

posvk7dx_frm::posvk7dx_frm(App& app) : TableForm(app, "posvk7dx_frm", "ptb") {
  for (int i = 0; i < 3; ++i) Panel3D1[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
  makeFileBox("Panel3D2");
  Panel3D3 = setEditor(std::make_unique<PointTableEditor>(app, *this), "Panel3D3");
  Command3D4 = makeButton("Command3D4");
  Command3D2 = makeButton("Command3D2");
  for (int i = 0; i < 4; ++i) Command3D1[i] = makeButton(IndexedName("Command3D1", i));
  for (int i = 0; i < 2; ++i) Command3D3[i] = makeButton(IndexedName("Command3D3", i));
  // The base form wires write, verify, read all, write all and the Enter button. Only the row
  // buttons and the close button are connected here.
  connectTableButtons(Command3D1, Command3D4);
  PointTableEditor& e = editor();
  connect(Command3D3[0], &QPushButton::clicked, this, [this, &e] { handle([&] { e.InsertBlockRow(); }); });
  connect(Command3D3[1], &QPushButton::clicked, this, [this, &e] { handle([&] { e.DeleteBlockRow(); }); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { closeForm(); });
  layOut(false);
  previewKeys();
}

void posvk7dx_frm::layOut(bool tallScreen) {
  // On a tall screen the upper controls move down by 20 twips, and the grid and the buttons by 30.
  const int small = tallScreen ? 20 : 0, large = tallScreen ? 30 : 0;
  for (int i = 0; i < 3; ++i) Panel3D1[i]->setGeometry(DownByTwips(kPanel1[i], small));
  fileNameBox()->setGeometry(DownByTwips(kPanel2, small));
  Text1->setGeometry(DownByTwips(kText1, small));
  Command3D4->setGeometry(DownByTwips(kCommand3D4, small));
  Panel3D3->setGeometry(DownByTwips(kPanel3, large));
  Grid1->setGeometry(Panel3D3->contentsRect());
  for (int i = 0; i < 4; ++i) Command3D1[i]->setGeometry(DownByTwips(ButtonRect(i, kButtonTop1), large));
  for (int i = 0; i < 2; ++i) Command3D3[i]->setGeometry(DownByTwips(ButtonRect(i, kButtonTop2), large));
  // The close button takes the fourth slot of the second button row, which leaves the third slot
  // empty.
  Command3D2->setGeometry(DownByTwips(ButtonRect(3, kButtonTop2), large));
}

void posvk7dx_frm::Form_Load() {
  InitChildForm(app(), this);
  // Any result from SizeFormForScreen other than 400 lays the window out for a tall screen.
  layOut(SizeFormForScreen(app(), this) != 400);
  PointTableEditor& e = editor();
  // load fills the captions, so it must run before any caption is put on a control.
  e.load();
  const PointTableCaptions& c = e.captions();
  for (int i = 0; i < 3; ++i) Panel3D1[i]->setText(Ui(c.labels[i]));
  for (int i = 0; i < 4; ++i) Command3D1[i]->setText(Ui(c.buttons1[i]));
  for (int i = 0; i < 2; ++i) Command3D3[i]->setText(Ui(c.buttons3[i]));
  Command3D4->setText(Ui(c.enter));
  Command3D2->setText(Ui(c.close));
  finishLoad(c.window);
}

}  // namespace tavrin
