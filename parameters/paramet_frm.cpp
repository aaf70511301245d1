/*
 * A Qt child window that lays out the parameter editor's widgets at fixed design positions and
 * forwards their events to a ParameterEditor. Button clicks, grid clicks and the arrow and Enter
 * keys go through handle(), which refreshes the grid view from the model after the editor has run.
 * The window also implements EditorView, so the editor can read and fill the entry box, set the
 * "IV:" label, move the focus and run the write-group dialog. Form_Load calls beginLoad before the
 * headings go into the grid and endLoad only after layOut, because endLoad needs the grid's final
 * height.
 */
#include "parameters/paramet_frm.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>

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
// Button i stands at left 8 + 78 * i, so the eighth button spans 554 to 630 inside the 640-pixel
// window.
constexpr int kButtonTop = 412, kButtonLeft = 8, kButtonStep = 78, kButtonWidth = 76, kButtonHeight = 28;

// Moves a rectangle down, with the offset given in twips and converted to pixels, for the taller
// layout.
QRect Down(QRect r, int twips) { return r.translated(0, TwipsToPixels(twips)); }

}  // namespace

template <class F>
void paramet_frm::handle(F&& work) {
  work();
  // No refresh once closing() reports that the window is closing.
  if (!closing()) Grid1->syncFromGrid();
}

paramet_frm::paramet_frm(App& app, QWidget* parent)
    : ChildForm(app, "paramet_frm", parent), editor_(app, *this) {
  Panel3D1 = control(new QLabel(this), "Panel3D1");
  Panel3D2 = control(new QLabel(this), "Panel3D2");
  Panel3D7 = control(new QLineEdit(this), "Panel3D7");
  Panel3D7->setReadOnly(true);
  Panel3D3 = control(new QFrame(this), "Panel3D3");
  Panel3D3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // The grid view is a child of the sunken frame, not of the window, and shows the model the
  // editor owns.
  Grid1 = control(new ParamGridView(editor_.grid(), Panel3D3), "Grid1");
  Panel3D4 = control(new QLabel(this), "Panel3D4");
  Text1 = control(new QLineEdit(this), "Text1");
  AlignAsNumber(Text1);
  Command3D2 = control(new QPushButton(this), "Command3D2");
  Panel3D8 = control(new QLabel("IV:", this), "Panel3D8");
  Panel3D5 = control(new QLabel(this), "Panel3D5");
  for (int i = 0; i < 8; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    Command3D1[i]->setAutoDefault(false);
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] {
      // The close button bypasses handle(), so no grid refresh follows closeForm().
      if (i == 7) {
        closeForm();
        return;
      }
      // Stays true for the whole operation, including any message boxes it opens, and is restored
      // even when the operation throws; openFileRoutine reads it.
      QScopedValueRollback<bool> operating(operating_, true);
      handle([&] { editor_.pressButton(i); });
    });
  }
  connect(Command3D2, &QPushButton::clicked, this, [this] { handle([&] { editor_.confirmEntry(); }); });
  Grid1->onClick = [this] { handle([&] { editor_.clickRow(); }); };
  Grid1->onDoubleClick = [this] { handle([&] { editor_.doubleClickRow(); }); };
  // The normal-height layout; Form_Load lays the window out again once the screen size is known.
  layOut(false);

  // The window previews the keys of all its controls.
  installEventFilter(this);
  // Only children that exist at this point get the filter, so these controls all pass their arrow
  // keys to eventFilter before handling them.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

paramet_frm::~paramet_frm() {
  // The view reads the editor's grid until it goes; it must go first.
  editor_.grid().observer = {};
  // Members such as editor_ are destroyed before the base class deletes child widgets, so Grid1
  // would otherwise outlive the grid it reads. Clearing the observer first stops the model from
  // calling into the view while it goes.
  delete Grid1;
}

void paramet_frm::layOut(bool tallScreen) {
  // Twip offsets for the taller screen: the top labels move least, the grid frame and the button
  // row move more, and the entry line and bottom label move most.
  const int small = tallScreen ? 20 : 0, medium = tallScreen ? 40 : 0, large = tallScreen ? 50 : 0;
  Panel3D1->setGeometry(Down(kPanel1, small));
  Panel3D2->setGeometry(Down(kPanel2, small));
  Panel3D7->setGeometry(Down(kPanel7, small));
  Panel3D3->setGeometry(Down(kPanel3, medium));
  // The grid fills the inside of its frame, so it has to follow the frame's geometry.
  Grid1->setGeometry(Panel3D3->contentsRect());
  Panel3D4->setGeometry(Down(kPanel4, large));
  Panel3D5->setGeometry(Down(kPanel5, large));
  Text1->setGeometry(Down(kText1, large));
  Command3D2->setGeometry(Down(kCommand3D2, large));
  Panel3D8->setGeometry(Down(kPanel8, large));
  for (int i = 0; i < 8; ++i)
    Command3D1[i]->setGeometry(
        Down(QRect(kButtonLeft + i * kButtonStep, kButtonTop, kButtonWidth, kButtonHeight), medium));
}

void paramet_frm::Form_Load() {
  InitChildForm(app(), this);
  editor_.beginLoad();
  // Any result other than 400 from SizeFormForScreen selects the taller layout.
  layOut(SizeFormForScreen(app(), this) != 400);

  ParameterCaptions c = ReadParameterCaptions(app());
  setCaption(c.window);
  Panel3D1->setText(Ui(c.panel1));
  Panel3D2->setText(Ui(c.panel2));
  captionPanel2_ = c.panel2;
  ParamGrid& grid = editor_.grid();
  // The five headings go into model row 0; beginLoad has already set their centred alignment.
  for (int col = 0; col < 5; ++col) grid.setText(0, col, c.headings[col]);
  Panel3D4->setText(Ui(c.panel4));
  Panel3D5->setText(Ui(c.panel5));
  Panel3D7->setText(QFile::decodeName(app().core.CurrentFileName.c_str()));
  for (int i = 0; i < 8; ++i) Command3D1[i]->setText(Ui(c.buttons[i]));
  Command3D2->setText(Ui(c.enter));

  // Pixels times 15 gives twips, the unit endLoad uses to divide the grid into row heights.
  editor_.endLoad(Grid1->height() * 15);
  Grid1->applySizes();
  Grid1->syncFromGrid();
}

// The file menu is enabled only while this window is active.
void paramet_frm::Form_Activate() { EnableFileMenu(app(), 1); }

void paramet_frm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void paramet_frm::Form_Unload(bool&) { EnableFileMenu(app(), 0); }

bool paramet_frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      // The Qt arrow keys are mapped to the key codes keyDown expects, and the key is consumed so
      // the focused control does not move as well.
      handle([&] { editor_.keyDown(key->key() == Qt::Key_Up ? 38 : 40); });
      return true;
    }
    // Return or Enter confirms the entry only in Text1; elsewhere it passes on to the control.
    if (watched == Text1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      handle([&] { editor_.confirmEntry(); });
      return true;
    }
  }
  return ChildForm::eventFilter(watched, event);
}

void paramet_frm::openFileRoutine() {
  // A button's operation under way (inside one of its boxes) sends or lists the grid it began
  // with: a file opened meanwhile would replace it halfway.
  if (operating_) return;
  handle([&] { editor_.LoadParameterFile(); });
}

void paramet_frm::saveFileRoutine() {
  handle([&] { editor_.SaveParameterFile(); });
}

void paramet_frm::printRoutine() {
  handle([&] {
    // The title and the file name are converted to code page 932 like the other texts the editor
    // handles.
    editor_.PrintParameters(ToCp932(windowTitle()), captionPanel2_, ToCp932(Panel3D7->text()));
  });
}

std::string paramet_frm::entryText() const { return ToCp932(Text1->text()); }

void paramet_frm::setEntryText(const std::string& text) { Text1->setText(Ui(text)); }

void paramet_frm::selectEntryText() { SelectEditText(Text1); }

void paramet_frm::focusEntry() { Text1->setFocus(); }

void paramet_frm::focusWindow() {
  // Activates the surrounding MDI subwindow, then gives the focus back to the control that last
  // had it, or to the window itself.
  if (QMdiSubWindow* f = frame()) {
    if (QMdiArea* area = f->mdiArea()) area->setActiveSubWindow(f);
  }
  if (QWidget* last = focusWidget()) last->setFocus();
  else setFocus();
}

void paramet_frm::setInitialValueLabel(const std::string& text) { Panel3D8->setText(Ui(text)); }

bool paramet_frm::chooseWriteGroup() {
  ParameterShared& shared = app().state<ParameterShared>();
  // Preset to cancelled, so the result is true only when the dialog sets it to 0.
  shared.WriteGroupCancel = 1;
  sendsel_frm dialog(app(), this);
  dialog.load();
  dialog.run();
  return shared.WriteGroupCancel == 0;
}

// Draws the row as soon as it is filled, so rows appear one by one while a read runs.
void paramet_frm::rowFilled(int row) { Grid1->drawRowNow(row); }

}  // namespace tavrin
