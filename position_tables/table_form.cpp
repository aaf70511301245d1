/*
 * Gives the table windows a common frame around a TableEditor they own. setEditor builds the grid
 * view over the editor's grid and the entry box, connectTableButtons wires the transfer buttons,
 * and makeFileBox and finishLoad complete loading. Every user event runs through handle, which
 * lets the editor do the work and then copies the grid into the view and marks the current cell.
 * Once previewKeys has run, key presses of every control reach eventFilter first, so arrows and
 * Enter in Text1 go to the editor. The transferring_ flag stays set while a transfer button's work
 * runs, and a file open is refused during that time.
 */
#include "position_tables/table_form.h"

#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>

#include "core/app.h"
#include "platform/cp932.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {

QRect DownByTwips(QRect r, int twips) { return r.translated(0, TwipsToPixels(twips)); }

// Buttons are 96 pixels wide on a 100-pixel pitch from x = 8, which leaves a 4-pixel gap: index 2
// with top 300 gives a 96 by 28 rectangle at (208, 300).
QRect ButtonRect(int index, int top) { return QRect(8 + index * 100, top, 96, 28); }

TableForm::TableForm(App& app, std::string formName, std::string fileExtension)
    : ChildForm(app, std::move(formName)), extension_(std::move(fileExtension)) {}

TableForm::~TableForm() {
  // The view reads the editor's grid until it goes; it must go first.
  if (editor_) editor_->grid().observer = {};
  // Qt deletes child widgets only in the QWidget base destructor, which runs after the member
  // editor_ has been destroyed; deleting the view here ends it while the grid it reads still
  // exists.
  delete Grid1;
}

QFrame* TableForm::setEditor(std::unique_ptr<TableEditor> editor, const std::string& gridBoxName) {
  // This must run before connectTableButtons, finishLoad and showGridState, which all use editor_
  // and Grid1 without a check.
  editor_ = std::move(editor);
  auto* box = control(new QFrame(this), gridBoxName);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Grid1 = control(new ParamGridView(editor_->grid(), box), "Grid1");
  Grid1->onClick = [this] { handle([&] { editor_->clickCell(); }); };
  Text1 = control(new QLineEdit(this), "Text1");
  return box;
}

QPushButton* TableForm::makeButton(const std::string& name) {
  auto* button = control(new QPushButton(this), name);
  button->setAutoDefault(false);
  return button;
}

void TableForm::connectTableButtons(QPushButton* const* buttons, QPushButton* enter) {
  TableEditor* e = editor_.get();
  auto transfer = [this](auto operation) {
    return [this, operation] {
      // QScopedValueRollback sets transferring_ while the operation runs and puts back the earlier
      // value when it returns or throws, so openFileRoutine refuses an open started from inside
      // the exchange.
      QScopedValueRollback<bool> transferring(transferring_, true);
      handle(operation);
    };
  };
  connect(buttons[0], &QPushButton::clicked, this, transfer([e] { e->WriteCurrentValue(); }));
  connect(buttons[1], &QPushButton::clicked, this, transfer([e] { e->VerifyBlocks(); }));
  connect(buttons[2], &QPushButton::clicked, this, transfer([e] { e->ReadAllBlocks(); }));
  connect(buttons[3], &QPushButton::clicked, this, transfer([e] { e->WriteAllBlocks(); }));
  // The Enter button is not wrapped in transfer, so transferring_ stays as it is while it confirms
  // an entry.
  connect(enter, &QPushButton::clicked, this, [this, e] { handle([&] { e->confirmEntry(); }); });
}

QLineEdit* TableForm::makeFileBox(const std::string& name) {
  fileBox_ = control(new QLineEdit(this), name);
  fileBox_->setReadOnly(true);
  return fileBox_;
}

void TableForm::finishLoad(const std::string& caption) {
  setCaption(caption);
  // The name is decoded with the file system's local encoding. makeFileBox must have run before
  // this, because fileBox_ is used without a check.
  fileBox_->setText(QFile::decodeName(app().core.CurrentFileName.c_str()));
  Grid1->applySizes();
  showGridState();
}

void TableForm::openFileRoutine() {
  // An exchange with the amplifier under way (inside one of its boxes) sends or lists the
  // grid it began with: a file opened meanwhile would replace it halfway.
  if (transferring_) return;
  handle([&] { editor_->openFile(); });
}

void TableForm::saveFileRoutine() {
  handle([&] { editor_->saveFile(); });
}

void TableForm::printRoutine() {
  handle([&] { editor_->printFile(ToCp932(fileBox_->text())); });
}

void TableForm::previewKeys() {
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TableForm::showGridState() {
  Grid1->syncFromGrid();
  // The cell being edited is marked while the grid's column stands on it; the parked column
  // marks nothing.
  ParamGrid& grid = editor_->grid();
  const int column = grid.col();
  // rows() > 1 needs at least one data row under the heading row, and row() < rows() keeps the
  // index inside the model.
  if (grid.rows() > 1 && column >= 1 && column <= editor_->dataColumns() && grid.row() < grid.rows()) {
    // Model rows leave out the grid's heading row, while columns keep their numbers: grid row 1,
    // column 2 selects model index (0, 2).
    QModelIndex index = Grid1->model()->index(grid.row() - 1, column);
    Grid1->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  }
}

void TableForm::Form_Activate() { EnableFileMenu(app(), 1); }

void TableForm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void TableForm::Form_Unload(bool&) { EnableFileMenu(app(), 0); }

bool TableForm::eventFilter(QObject* watched, QEvent* event) {
  // The editor_ test covers key events that arrive before setEditor has given the window its
  // editor.
  if (event->type() == QEvent::KeyPress && editor_) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    switch (key->key()) {
      case Qt::Key_Left: code = kKeyLeft; break;
      case Qt::Key_Up: code = kKeyUp; break;
      case Qt::Key_Right: code = kKeyRight; break;
      case Qt::Key_Down: code = kKeyDown; break;
      default: break;
    }
    if (code != 0) {
      bool used = false;
      handle([&] { used = editor_->keyDown(code, (key->modifiers() & Qt::ShiftModifier) != 0); });
      // An arrow that the editor does not use falls through to ChildForm's filter and on to the
      // control.
      if (used) return true;
    } else if (watched == Text1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      handle([&] { editor_->confirmEntry(); });
      // Enter in Text1 is consumed here so the line edit does not handle it as well.
      return true;
    }
  }
  return ChildForm::eventFilter(watched, event);
}

std::string TableForm::entryText() const { return ToCp932(Text1->text()); }

void TableForm::setEntryText(const std::string& text) { Text1->setText(Ui(text)); }

void TableForm::selectEntryText() { SelectEditText(Text1); }

void TableForm::focusEntry() { Text1->setFocus(); }

void TableForm::focusWindow() {
  // The window first becomes the active MDI subwindow; focus then goes back to the control inside
  // it that last held focus, or to the window itself.
  if (QMdiSubWindow* f = frame()) {
    if (QMdiArea* area = f->mdiArea()) area->setActiveSubWindow(f);
  }
  if (QWidget* last = focusWidget()) last->setFocus();
  else setFocus();
}

}  // namespace tavrin
