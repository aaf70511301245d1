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
  for (int i = 0; i < 3; ++i) panel1_[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
  makeFileBox("Panel3D3");
  panel2_ = setEditor(std::make_unique<SpeedBlockEditor>(app, *this), "Panel3D2");
  command3d2_ = makeButton("Command3D2");
  for (int i = 0; i < 5; ++i) command3d1_[i] = makeButton(IndexedName("Command3D1", i));
  connectTableButtons(command3d1_, command3d2_);
  connect(command3d1_[4], &QPushButton::clicked, this, [this] { closeForm(); });
  layOut(false);
  previewKeys();
}

void spdblock_frm::layOut(bool tallScreen) {
  const int small = tallScreen ? 30 : 0, large = tallScreen ? 50 : 0;
  for (int i = 0; i < 3; ++i) panel1_[i]->setGeometry(DownByTwips(kPanel1[i], small));
  fileNameBox()->setGeometry(DownByTwips(kPanel3, small));
  text1_->setGeometry(DownByTwips(kText1, small));
  command3d2_->setGeometry(DownByTwips(kCommand3D2, small));
  panel2_->setGeometry(DownByTwips(kPanel2, large));
  grid_->setGeometry(panel2_->contentsRect());
  for (int i = 0; i < 5; ++i) command3d1_[i]->setGeometry(DownByTwips(ButtonRect(i, kButtonTop), large));
}

void spdblock_frm::Form_Load() {
  InitChildForm(app(), this);
  layOut(SizeFormForScreen(app(), this) != 400);
  SpeedBlockEditor& e = editor();
  e.load();
  const SpeedBlockCaptions& c = e.captions();
  for (int i = 0; i < 3; ++i) panel1_[i]->setText(Ui(c.labels[i]));
  for (int i = 0; i < 5; ++i) command3d1_[i]->setText(Ui(c.buttons[i]));
  command3d2_->setText(Ui(c.enter));
  finishLoad(c.window);
}

}  // namespace tavrin
