#include "position_tables/posvk7dx_frm.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "core/app.h"
#include "parameters/param_grid_view.h"
#include "platform/cp932.h"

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

posvk7dx_frm::posvk7dx_frm(App& app) : TableForm(app, "posvk7dx_frm") {
  for (int i = 0; i < 3; ++i) panel1_[i] = control(new QLabel(this), "Panel3D1(" + std::to_string(i) + ")");
  panel2_ = control(new QLineEdit(this), "Panel3D2");
  panel2_->setReadOnly(true);
  panel3_ = control(new QFrame(this), "Panel3D3");
  panel3_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setEditor(std::make_unique<PointTableEditor>(app, *this), panel3_);
  command3d4_ = control(new QPushButton(this), "Command3D4");
  command3d2_ = control(new QPushButton(this), "Command3D2");
  command3d2_->setAutoDefault(false);
  for (int i = 0; i < 4; ++i) {
    command3d1_[i] = control(new QPushButton(this), "Command3D1(" + std::to_string(i) + ")");
    command3d1_[i]->setAutoDefault(false);
  }
  for (int i = 0; i < 2; ++i) {
    command3d3_[i] = control(new QPushButton(this), "Command3D3(" + std::to_string(i) + ")");
    command3d3_[i]->setAutoDefault(false);
  }
  PointTableEditor& e = editor();
  connect(command3d1_[0], &QPushButton::clicked, this, [this, &e] { handle([&] { e.WriteCurrentValue(); }); });
  connect(command3d1_[1], &QPushButton::clicked, this, [this, &e] { handle([&] { e.VerifyBlocks(); }); });
  connect(command3d1_[2], &QPushButton::clicked, this, [this, &e] { handle([&] { e.ReadAllBlocks(); }); });
  connect(command3d1_[3], &QPushButton::clicked, this, [this, &e] { handle([&] { e.WriteAllBlocks(); }); });
  connect(command3d3_[0], &QPushButton::clicked, this, [this, &e] { handle([&] { e.InsertBlockRow(); }); });
  connect(command3d3_[1], &QPushButton::clicked, this, [this, &e] { handle([&] { e.DeleteBlockRow(); }); });
  connect(command3d2_, &QPushButton::clicked, this, [this] { closeForm(); });
  connect(command3d4_, &QPushButton::clicked, this, [this, &e] { handle([&] { e.confirmEntry(); }); });
  layOut(false);
  previewKeys();
}

void posvk7dx_frm::layOut(bool tallScreen) {
  const int small = tallScreen ? 20 : 0, large = tallScreen ? 30 : 0;
  for (int i = 0; i < 3; ++i) panel1_[i]->setGeometry(DownByTwips(kPanel1[i], small));
  panel2_->setGeometry(DownByTwips(kPanel2, small));
  text1_->setGeometry(DownByTwips(kText1, small));
  command3d4_->setGeometry(DownByTwips(kCommand3D4, small));
  panel3_->setGeometry(DownByTwips(kPanel3, large));
  grid_->setGeometry(panel3_->contentsRect());
  for (int i = 0; i < 4; ++i)
    command3d1_[i]->setGeometry(
        DownByTwips(ButtonRect(i, kButtonTop1), large));
  for (int i = 0; i < 2; ++i)
    command3d3_[i]->setGeometry(
        DownByTwips(ButtonRect(i, kButtonTop2), large));
  command3d2_->setGeometry(
      DownByTwips(ButtonRect(3, kButtonTop2), large));
}

void posvk7dx_frm::Form_Load() {
  InitChildForm(app(), this);
  layOut(SizeFormForScreen(app(), this) != 400);
  PointTableEditor& e = editor();
  e.load();
  const PointTableCaptions& c = e.captions();
  setCaption(c.window);
  for (int i = 0; i < 3; ++i) panel1_[i]->setText(Ui(c.labels[i]));
  for (int i = 0; i < 4; ++i) command3d1_[i]->setText(Ui(c.buttons1[i]));
  for (int i = 0; i < 2; ++i) command3d3_[i]->setText(Ui(c.buttons3[i]));
  command3d4_->setText(Ui(c.enter));
  command3d2_->setText(Ui(c.close));
  panel2_->setText(QFile::decodeName(app().core.CurrentFileName.c_str()));
  grid_->applySizes();
  showGridState();
}

void posvk7dx_frm::openFileRoutine() {
  handle([&] { editor().LoadPointTableFile(); });
}

void posvk7dx_frm::saveFileRoutine() {
  handle([&] { editor().SavePointTableFile(); });
}

void posvk7dx_frm::printRoutine() {
  handle([&] { editor().PrintPointTable(ToCp932(panel2_->text())); });
}

}  // namespace tavrin
