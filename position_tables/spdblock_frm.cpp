#include "position_tables/spdblock_frm.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/app.h"
#include "parameters/param_grid_view.h"
#include "platform/cp932.h"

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

spdblock_frm::spdblock_frm(App& app) : TableForm(app, "spdblock_frm") {
  for (int i = 0; i < 3; ++i) panel1_[i] = control(new QLabel(this), "Panel3D1(" + std::to_string(i) + ")");
  panel3_ = control(new QLineEdit(this), "Panel3D3");
  panel3_->setReadOnly(true);
  panel2_ = control(new QFrame(this), "Panel3D2");
  panel2_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setEditor(std::make_unique<SpeedBlockEditor>(app, *this), panel2_);
  command3d2_ = control(new QPushButton(this), "Command3D2");
  for (int i = 0; i < 5; ++i) {
    command3d1_[i] = control(new QPushButton(this), "Command3D1(" + std::to_string(i) + ")");
    command3d1_[i]->setAutoDefault(false);
  }
  SpeedBlockEditor& e = editor();
  connect(command3d1_[0], &QPushButton::clicked, this, [this, &e] { handle([&] { e.WriteCurrentValue(); }); });
  connect(command3d1_[1], &QPushButton::clicked, this, [this, &e] { handle([&] { e.VerifyBlocks(); }); });
  connect(command3d1_[2], &QPushButton::clicked, this, [this, &e] { handle([&] { e.ReadAllBlocks(); }); });
  connect(command3d1_[3], &QPushButton::clicked, this, [this, &e] { handle([&] { e.WriteAllBlocks(); }); });
  connect(command3d1_[4], &QPushButton::clicked, this, [this] { closeForm(); });
  connect(command3d2_, &QPushButton::clicked, this, [this, &e] { handle([&] { e.confirmEntry(); }); });
  layOut(false);
  previewKeys();
}

void spdblock_frm::layOut(bool tallScreen) {
  const int small = tallScreen ? 30 : 0, large = tallScreen ? 50 : 0;
  for (int i = 0; i < 3; ++i) panel1_[i]->setGeometry(DownByTwips(kPanel1[i], small));
  panel3_->setGeometry(DownByTwips(kPanel3, small));
  text1_->setGeometry(DownByTwips(kText1, small));
  command3d2_->setGeometry(DownByTwips(kCommand3D2, small));
  panel2_->setGeometry(DownByTwips(kPanel2, large));
  grid_->setGeometry(panel2_->contentsRect());
  for (int i = 0; i < 5; ++i)
    command3d1_[i]->setGeometry(
        DownByTwips(ButtonRect(i, kButtonTop), large));
}

void spdblock_frm::Form_Load() {
  InitChildForm(app(), this);
  layOut(SizeFormForScreen(app(), this) != 400);
  SpeedBlockEditor& e = editor();
  e.load();
  const SpeedBlockCaptions& c = e.captions();
  setCaption(c.window);
  for (int i = 0; i < 3; ++i) panel1_[i]->setText(Ui(c.labels[i]));
  for (int i = 0; i < 5; ++i) command3d1_[i]->setText(Ui(c.buttons[i]));
  command3d2_->setText(Ui(c.enter));
  panel3_->setText(QFile::decodeName(app().core.CurrentFileName.c_str()));
  grid_->applySizes();
  showGridState();
}

void spdblock_frm::openFileRoutine() {
  handle([&] { editor().LoadSpeedFile(); });
}

void spdblock_frm::saveFileRoutine() {
  handle([&] { editor().SaveSpeedFile(); });
}

void spdblock_frm::printRoutine() {
  handle([&] { editor().PrintSpeedData(ToCp932(panel3_->text())); });
}

}  // namespace tavrin
