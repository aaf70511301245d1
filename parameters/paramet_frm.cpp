#include "parameters/paramet_frm.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "core/app.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "parameters/sendsel_frm.h"
#include "platform/cp932.h"
#include "platform/desktop.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {

namespace {

// The design layout in pixels (15 twips each), for a 640 by 480 window.
constexpr QRect kPanel1{8, 4, 400, 18};
constexpr QRect kPanel2{8, 26, 80, 20};
constexpr QRect kPanel7{90, 26, 542, 20};
constexpr QRect kPanel3{8, 50, 624, 304};
constexpr QRect kPanel4{8, 362, 80, 24};
constexpr QRect kText1{90, 362, 120, 24};
constexpr QRect kCommand3D2{216, 362, 70, 24};
constexpr QRect kPanel8{296, 362, 200, 24};
constexpr QRect kPanel5{8, 390, 624, 18};
constexpr int kButtonTop = 412, kButtonLeft = 8, kButtonStep = 78, kButtonWidth = 76, kButtonHeight = 28;

QRect Down(QRect r, int twips) { return r.translated(0, TwipsToPixels(twips)); }

}  // namespace

template <class F>
void paramet_frm::handle(F&& work) {
  work();
  if (!closing()) grid_->syncFromGrid();
}

paramet_frm::paramet_frm(App& app, QWidget* parent)
    : ChildForm(app, "paramet_frm", parent), editor_(app, *this) {
  panel1_ = control(new QLabel(this), "Panel3D1");
  panel2_ = control(new QLabel(this), "Panel3D2");
  panel7_ = control(new QLineEdit(this), "Panel3D7");
  panel7_->setReadOnly(true);
  panel3_ = control(new QFrame(this), "Panel3D3");
  panel3_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  grid_ = control(new ParamGridView(editor_.grid(), panel3_), "Grid1");
  panel4_ = control(new QLabel(this), "Panel3D4");
  text1_ = control(new QLineEdit(this), "Text1");
  AlignAsNumber(text1_);
  command3d2_ = control(new QPushButton(this), "Command3D2");
  panel8_ = control(new QLabel("IV:", this), "Panel3D8");
  panel5_ = control(new QLabel(this), "Panel3D5");
  for (int i = 0; i < 8; ++i) {
    command3d1_[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    command3d1_[i]->setAutoDefault(false);
    connect(command3d1_[i], &QPushButton::clicked, this, [this, i] {
      if (i == 7) {
        closeForm();
        return;
      }
      handle([&] { editor_.pressButton(i); });
    });
  }
  connect(command3d2_, &QPushButton::clicked, this, [this] { handle([&] { editor_.confirmEntry(); }); });
  grid_->onClick = [this] { handle([&] { editor_.clickRow(); }); };
  grid_->onDoubleClick = [this] { handle([&] { editor_.doubleClickRow(); }); };
  layOut(false);

  // The window previews the keys of all its controls.
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

paramet_frm::~paramet_frm() {
  // The view reads the editor's grid until it goes; it must go first.
  editor_.grid().observer = {};
  delete grid_;
}

void paramet_frm::layOut(bool tallScreen) {
  const int small = tallScreen ? 20 : 0, medium = tallScreen ? 40 : 0, large = tallScreen ? 50 : 0;
  panel1_->setGeometry(Down(kPanel1, small));
  panel2_->setGeometry(Down(kPanel2, small));
  panel7_->setGeometry(Down(kPanel7, small));
  panel3_->setGeometry(Down(kPanel3, medium));
  grid_->setGeometry(panel3_->contentsRect());
  panel4_->setGeometry(Down(kPanel4, large));
  panel5_->setGeometry(Down(kPanel5, large));
  text1_->setGeometry(Down(kText1, large));
  command3d2_->setGeometry(Down(kCommand3D2, large));
  panel8_->setGeometry(Down(kPanel8, large));
  for (int i = 0; i < 8; ++i)
    command3d1_[i]->setGeometry(
        Down(QRect(kButtonLeft + i * kButtonStep, kButtonTop, kButtonWidth, kButtonHeight), medium));
}

void paramet_frm::Form_Load() {
  InitChildForm(app(), this);
  editor_.beginLoad();
  layOut(SizeFormForScreen(app(), this) != 400);

  ParameterCaptions c = ReadParameterCaptions(app());
  setCaption(c.window);
  panel1_->setText(Ui(c.panel1));
  panel2_->setText(Ui(c.panel2));
  captionPanel2_ = c.panel2;
  ParamGrid& grid = editor_.grid();
  for (int col = 0; col < 5; ++col) grid.setText(0, col, c.headings[col]);
  panel4_->setText(Ui(c.panel4));
  panel5_->setText(Ui(c.panel5));
  panel7_->setText(QFile::decodeName(app().core.CurrentFileName.c_str()));
  for (int i = 0; i < 8; ++i) command3d1_[i]->setText(Ui(c.buttons[i]));
  command3d2_->setText(Ui(c.enter));

  editor_.endLoad(grid_->height() * 15);
  grid_->applySizes();
  grid_->syncFromGrid();
}

void paramet_frm::Form_Activate() { EnableFileMenu(app(), 1); }

void paramet_frm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void paramet_frm::Form_Unload(bool&) { EnableFileMenu(app(), 0); }

bool paramet_frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      handle([&] { editor_.keyDown(key->key() == Qt::Key_Up ? 38 : 40); });
      return true;
    }
    if (watched == text1_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      handle([&] { editor_.confirmEntry(); });
      return true;
    }
  }
  return ChildForm::eventFilter(watched, event);
}

void paramet_frm::openFileRoutine() {
  handle([&] { editor_.LoadParameterFile(); });
}

void paramet_frm::saveFileRoutine() {
  handle([&] { editor_.SaveParameterFile(); });
}

void paramet_frm::printRoutine() {
  handle([&] {
    editor_.PrintParameters(ToCp932(windowTitle()), captionPanel2_, ToCp932(panel7_->text()));
  });
}

std::string paramet_frm::entryText() const { return ToCp932(text1_->text()); }

void paramet_frm::setEntryText(const std::string& text) { text1_->setText(Ui(text)); }

void paramet_frm::selectEntryText() { SelectEditText(text1_); }

void paramet_frm::focusEntry() { text1_->setFocus(); }

void paramet_frm::focusWindow() {
  if (QMdiSubWindow* f = frame()) {
    if (QMdiArea* area = f->mdiArea()) area->setActiveSubWindow(f);
  }
  if (QWidget* last = focusWidget()) last->setFocus();
  else setFocus();
}

void paramet_frm::setInitialValueLabel(const std::string& text) { panel8_->setText(Ui(text)); }

void paramet_frm::closeWindow() { closeForm(); }

bool paramet_frm::chooseWriteGroup() {
  ParameterShared& shared = app().state<ParameterShared>();
  shared.WriteGroupCancel = 1;
  sendsel_frm dialog(app(), this);
  dialog.load();
  dialog.run();
  return shared.WriteGroupCancel == 0;
}

void paramet_frm::rowFilled(int row) { grid_->drawRowNow(row); }

}  // namespace tavrin
